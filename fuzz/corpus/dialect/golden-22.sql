select t.* from (select 10 codigo, to_date('15/02/2024', 'DD/MM/YYYY') data_producao from dual) t
/* Clausula WHERE */
WHERE 
  "CODIGO" = 10
AND  "DATA_PRODUCAO" BETWEEN TO_DATE('01/02/2024', 'DD-MM-YYYY') AND TO_DATE('28/02/2024', 'DD-MM-YYYY')
/* Clausula ORDER BY */
order by 1