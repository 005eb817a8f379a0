begin
  kirva_pcp.pkg_lote_entrada.v_cancelando_impressao := 1;
  kirva_pcp.pkg_lote_entrada.v_motivo_nao_impressao := :motivo;
  delete kirva_pcp.lote_entrada where id_lote_entrada = :id_lote_entrada;
  kirva_pcp.pkg_lote_entrada.v_cancelando_impressao := 0;
  commit;
end;