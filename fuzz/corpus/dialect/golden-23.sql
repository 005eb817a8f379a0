SELECT T.*  FROM (
select 'Picanha' nome from dual
) T
WHERE Upper("NOME") LIKE 'PIC%'