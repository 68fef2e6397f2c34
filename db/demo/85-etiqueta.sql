-- Demo label layouts: the box label of the received products (template
-- engine, 203 and 300 dpi), the pallet label, and the same box label as a
-- record-engine layout. Column aliases are quoted so that the placeholders
-- keep their upper-case names.
UPDATE tavro_pcp.parametro_balanca SET resolucao_impressora_zebra = '1' WHERE estacao = 'DOCA01';
UPDATE tavro_pcp.parametro_balanca SET resolucao_impressora_zebra = '2' WHERE estacao = 'DOCA02';

INSERT INTO tavro_pcp.linha_producao (id_linha_producao, descricao, codigo_empresa) VALUES
  (1, 'Linha da doca', 1);

INSERT INTO tavro_ven.layout_exp (id_layout_exp, descricao, prefixo, extensao, tipo, id_idioma, sql, ativo,
                                  novo_layout, layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi) VALUES
  (101, 'Etiqueta de caixa devolvida', 'ETQ', 'ZPL', 'C', 1, $$
SELECT P.CODIGO_PRODUTO AS "CODIGO",
       P.DESCRICAO AS "PRODUTO",
       I.NUMERO_CAIXA AS "CAIXA",
       REPLACE(TO_CHAR(I.PESO, 'FM99990.000'), '.', ',') AS "PESO",
       TO_CHAR(I.DATA_PRODUCAO, 'DD/MM/YYYY') AS "PRODUCAO",
       I.CODIGO_SIF AS "SIF"
  FROM tavro_ven.item_lote_devolucao I
  JOIN tavro_ven.produto P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
 WHERE I.NUMERO_CAIXA::text = :NUMERO_CAIXA
$$, 1, 1, $$^XA
^CI28
^FO30,30^A0N,32,32^FD<<PRODUTO>>^FS
^FO30,80^A0N,26,26^FDProduto <<CODIGO>>   SIF <<SIF>>^FS
^FO30,120^A0N,26,26^FDPeso liquido: <<PESO>> kg^FS
^FO30,160^A0N,26,26^FDProducao: <<PRODUCAO>>^FS
^FO30,210^BY2^BCN,90,Y,N,N^FD<<CAIXA>>^FS
^XZ$$, $$^XA
^CI28
^FO45,45^A0N,48,48^FD<<PRODUTO>>^FS
^FO45,120^A0N,39,39^FDProduto <<CODIGO>>   SIF <<SIF>>^FS
^FO45,180^A0N,39,39^FDPeso liquido: <<PESO>> kg^FS
^FO45,240^A0N,39,39^FDProducao: <<PRODUCAO>>^FS
^FO45,315^BY3^BCN,135,Y,N,N^FD<<CAIXA>>^FS
^XZ$$, NULL),
  (102, 'Etiqueta de pallet homogêneo', 'PLT', 'ZPL', 'P', 1, $$
SELECT PL.ID_PALLET AS "PALLET",
       COUNT(L.ID_LOTE_ENTRADA) AS "CAIXAS",
       REPLACE(TO_CHAR(COALESCE(SUM(L.PESO), 0), 'FM9999990.000'), '.', ',') AS "PESO"
  FROM tavro_pcp.pallet PL
  LEFT JOIN tavro_pcp.lote_entrada L ON L.ID_PALLET = PL.ID_PALLET
 WHERE PL.ID_PALLET = :ID_PALLET
   AND PL.CODIGO_EMPRESA = :EMPRESA_CONECTADA
 GROUP BY PL.ID_PALLET
$$, 1, 1, $$^XA
^CI28
^FO30,30^A0N,40,40^FDPALLET <<PALLET>>^FS
^FO30,90^A0N,30,30^FDCaixas: <<CAIXAS>>   Peso: <<PESO>> kg^FS
^FO30,140^BY3^BCN,100,Y,N,N^FD<<PALLET>>^FS
^XZ$$, $$^XA
^CI28
^FO45,45^A0N,60,60^FDPALLET <<PALLET>>^FS
^FO45,135^A0N,45,45^FDCaixas: <<CAIXAS>>   Peso: <<PESO>> kg^FS
^FO45,210^BY4^BCN,150,Y,N,N^FD<<PALLET>>^FS
^XZ$$, NULL),
  (103, 'Etiqueta de caixa devolvida (registros)', 'ETQ', 'TXT', 'C', 1, $$
SELECT P.CODIGO_PRODUTO AS "CODIGO",
       P.DESCRICAO AS "PRODUTO",
       I.NUMERO_CAIXA AS "CAIXA",
       I.PESO AS "PESO",
       I.DATA_PRODUCAO AS "PRODUCAO"
  FROM tavro_ven.item_lote_devolucao I
  JOIN tavro_ven.produto P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
 WHERE I.NUMERO_CAIXA::text = :NUMERO_CAIXA
$$, 1, 0, NULL, NULL, NULL);

-- Layout 103: a fixed-width first record and a delimited second one.
INSERT INTO tavro_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) VALUES
  (1, 103, 1, 1),
  (2, 103, 2, 0);
INSERT INTO tavro_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome,
                                        elimina_espaco_vazio) VALUES
  (1, 1, 'C', NULL, 6, 'CAIXA', 'Rotulo', 0),
  (1, 2, 'V', '9999999990', 12, 'CAIXA', 'Numero da caixa', 0),
  (1, 3, 'V', '99990D000', 10, 'PESO', 'Peso', 0),
  (1, 4, 'V', 'DD/MM/YYYY', 10, 'PRODUCAO', 'Producao', 0),
  (2, 1, 'V', NULL, 40, 'PRODUTO', 'Produto', 1),
  (2, 2, 'C', NULL, 3, ' | ', 'Separador', 0),
  (2, 3, 'V', 'FM9999990', 10, 'CODIGO', 'Codigo', 0);
SELECT setval('tavro_ven.sq_layout_exp_registro', 2);
SELECT setval('tavro_ven.sq_layout_exp_campo', 7);
SELECT setval('tavro_ven.sq_layout_exp', 103);
