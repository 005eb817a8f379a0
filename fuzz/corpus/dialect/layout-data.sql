select p.descricao, to_char(e.peso_liquido, 'FM990D000', 'NLS_NUMERIC_CHARACTERS='',.''') peso,
       to_char(e.data_producao, 'DD/MM/YYYY') data_producao, nvl(e.numero_caixa, 0) numero_caixa
  from kirva_pcp.etiqueta e, kirva.produto p
 where p.codigo_produto = e.codigo_produto and e.id_etiqueta = :id_etiqueta