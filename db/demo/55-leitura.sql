-- Demo data of the reading and recording of boxes.
--
-- Barcode layouts:
--   40 positions: box number (8) + factory (3), EAN-13, net weight (7),
--                 decimals (1), production date YYMMDD, pieces (2). The
--                 weighing builds its readings in this form too.
--   44 positions: EAN-13, box number (8) + factory (3), net weight (6, two
--                 decimals), production and expiry dates, pieces (2).
--   11 positions: a box number alone (the boxes of a pallet label).
-- Open lot 3 (bulletin 5006, order 7006) shipped boxes 10000001001 to
-- 10000001010 of product 1001 (SIF 1234, the last two SIF 2345; box ...010
-- cancelled); boxes ...005 to ...008 travelled on pallet 900001, whose
-- label is P00000000900001. Example readings (type SIF 1234 first):
--   1000000100178912345000140020150326110101   box ...001 (its shipped weight counts)
--   3000000100178912345000140018500326110101   an outside box, 18.500 kg
--   P00000000900001                            the pallet (tick "Etiq. Pallet")

-- Box numbers: eight digits and the company's three.
UPDATE tavro_pcp.parametro_numero_etiqueta SET formato_numero_caixa = '00000000', empresa = '1', imprime_empresa = 1
 WHERE codigo_empresa = 1;
SELECT setval('tavro_pcp.sq_numero_caixa', 20000000);

INSERT INTO tavro_pcp.parametro_codigo_barras (id_parametro_codigo_barras, descricao, campo_chave) VALUES
  (1, 'ETIQUETA DE CAIXA 40', 40),
  (2, 'ETIQUETA DE CAIXA 44', 44),
  (3, 'NÚMERO DE CAIXA', 11);
INSERT INTO tavro_pcp.item_parametro_codigo_barras (id_parametro_codigo_barras, coluna_relacionada, posicao,
                                                    qtd_digitos) VALUES
  (1, 'NUMERO_CAIXA', 1, 8), (1, 'CODIGO_FABRICA', 9, 3), (1, 'EAN13', 12, 13),
  (1, 'PESO_LIQUIDO', 25, 7), (1, 'NUMERO_DECIMAIS', 32, 1), (1, 'DATA_PRODUCAO', 33, 6),
  (1, 'QUANTIDADE', 39, 2),
  (2, 'EAN13', 1, 13), (2, 'NUMERO_CAIXA', 14, 8), (2, 'CODIGO_FABRICA', 22, 3),
  (2, 'PESO_LIQUIDO', 25, 6), (2, 'DATA_PRODUCAO', 31, 6), (2, 'DATA_VALIDADE', 37, 6),
  (2, 'QUANTIDADE', 43, 2),
  (3, 'NUMERO_CAIXA', 1, 8), (3, 'CODIGO_FABRICA', 9, 3);

-- Lines: bone-in products, and a hanging line whose labels use the tendal layout.
INSERT INTO tavro_ven.linha (sequencial_linha, descricao, origem, carne_com_osso) VALUES
  (1, 'BOVINOS EMBALADOS', 'N', 0),
  (2, 'BOVINOS COM OSSO', 'T', 1);
INSERT INTO tavro_ven.embalagem (id_embalagem, descricao, peso) VALUES
  (1, 'CAIXA PAPELÃO 20KG', 0.800),
  (2, 'CAIXA PAPELÃO 25KG', 1.000);

-- A carcass split by weight into two cuts, and a product that moves by RFID.
INSERT INTO tavro_ven.produto (sequencial_produto, codigo_produto, descricao, romaneio_composicao,
                               movimentacao_producao, forma_movimentacao, apuracao_quantidade_expedida,
                               tipo_classificacao, codigo_material) VALUES
  (3008, 1008, 'META CARCAÇA BOVINA', 0, 'A', 'C', 0, NULL, 900),
  (3009, 1009, 'QUARTO TRASEIRO BOVINO RFID', 0, 'A', 'R', 0, NULL, 900);
UPDATE tavro_ven.produto SET sequencial_linha = 1, id_embalagem = 1, quantidade_caixa_pallet = 4,
                             dias_validade = 90, utiliza_embalagem_plastica = 1,
                             peso_embalagem_plastica = 0.050
 WHERE sequencial_produto IN (3001, 3002);
UPDATE tavro_ven.produto SET sequencial_linha = 1, id_embalagem = 2, dias_validade = 365
 WHERE sequencial_produto IN (3003, 3004, 3008, 3009);
UPDATE tavro_ven.produto SET sequencial_linha = 2, utiliza_gancheira = 1, tara_gancheira = 1.200,
                             tara_carretilha = 0.350
 WHERE sequencial_produto IN (3005, 3006, 3007);
INSERT INTO tavro_ven.composicao (sequencial_produto, sequencial_produto_filho, percentual_peso, quantidade) VALUES
  (3008, 3006, 60, 1), (3008, 3007, 40, 1);
UPDATE tavro_pcp.parametros SET tara_carretilha = 0.300, tara_gancheira = 1.000;

INSERT INTO tavro_ven.produto_ean (sequencial_produto, codigo_empresa, codigo_ean) VALUES
  (3001, 1, '7891234500014'), (3002, 1, '7891234500021'), (3003, 1, '7891234500038'),
  (3004, 1, '7891234500045'), (3005, 1, '7891234500052'), (3006, 1, '7891234500069'),
  (3007, 1, '7891234500076'), (3008, 1, '7891234500083'), (3009, 1, '7891234500090'),
  (3001, 2, '7891234500014'), (3003, 2, '7891234500038');

-- What order 7006 sold and shipped, box by box.
UPDATE tavro_ven.item_pedido SET quantidade_peso = peso, quantidade_expedido = quantidade,
                                 valor_unitario = 55.00;
UPDATE tavro_ven.item_pedido SET quantidade = 10, peso = 200.000, quantidade_peso = 200.000,
                                 quantidade_expedido = 10
 WHERE sequencial_item_pedido = 70061;
UPDATE tavro_ven.boletim_ocorrencia_dev_item SET quantidade = 10, peso = 200.000
 WHERE id_boletim_ocorrencia_dev_item = 50061;
INSERT INTO tavro_mat.nota_saida (sequencial_nota_saida, sequencial_pedido, nota_saida) VALUES
  (60001, 7001, 3001), (60006, 7006, 3006);
INSERT INTO tavro_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, numero_caixa, peso, quantidade)
SELECT 700610 + n, 70061, 10000001000 + n, 19.500 + n / 10.0, 1
  FROM generate_series(1, 10) n;
SELECT setval('tavro_ven.sq_item_pedido_lote', 800000);
INSERT INTO tavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_item_pedido_lote,
                                    codigo_sif, data_producao, data_validade, peso, quantidade,
                                    tara_embalagem, tara_caixa, tara_total, cancelado, expedido,
                                    id_pallet_expedicao, codigo_empresa)
SELECT 900000 + n, 10000001000 + n, 3001, 700610 + n, CASE WHEN n > 8 THEN 2345 ELSE 1234 END,
       LOCALTIMESTAMP(0)::date - 20, LOCALTIMESTAMP(0)::date + 70, 19.500 + n / 10.0, 1,
       0.050, 0.800, 0.850, CASE WHEN n = 10 THEN 1 ELSE 0 END, 1,
       CASE WHEN n BETWEEN 5 AND 8 THEN 900001 END, 1
  FROM generate_series(1, 10) n;
SELECT setval('tavro_pcp.sq_lote_entrada', 1000000);
INSERT INTO tavro_pcp.pallet (id_pallet, codigo_empresa, situacao, origem) VALUES (900001, 1, 'C', 'E');
SELECT setval('tavro_pcp.sq_pallet', GREATEST(900001, (SELECT last_value FROM tavro_pcp.sq_pallet)));

-- Order 7003 re-invoiced order 7001 (bulletin 5001).
INSERT INTO tavro_ven.boletim_pedido_refaturado (id_boletim_ocorrencia_dev, sequencial_pedido) VALUES (5001, 7003);

-- The receiving prints the demo box label (layout 101) when "Imprimir Etiqueta" is ticked.
UPDATE tavro_ven.parametros SET id_layout_testeira_recepcao = 101 WHERE codigo_empresa = 1;
