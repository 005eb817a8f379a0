SELECT  RPAD('AB', 5) AS X1, 
 RPAD("TEXTO", 6) AS X1   FROM (select 'XYZ' TEXTO from dual)