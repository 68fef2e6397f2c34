-- Demo data of the pallet screens: chambers with single, collective and
-- free addresses (one blocked, one inactive, one kept for a destination
-- market, two that take one product only), and pallets in every state.
-- Labels to read: chamber "C<id_camara>", address "E<id_endereco_almoxarifado>",
-- pallet "P<id_pallet>".

UPDATE tavro_pcp.parametros SET layout_pallet_homogeneo = 102, informa_camara_enderecamento = 1
 WHERE codigo_empresa IN (1, 2);
UPDATE tavro_ven.produto SET quantidade_caixa_pallet = 4 WHERE sequencial_produto IN (3001, 3002, 3003);

INSERT INTO tavro_mat.camara (id_camara, descricao) VALUES
  (1, 'CÂMARA 01 - RESFRIADOS'), (2, 'CÂMARA 02 - CONGELADOS'), (3, 'CÂMARA 03 - DESATIVADA'),
  (4, 'CÂMARA DA FILIAL')
  ON CONFLICT (id_camara) DO NOTHING;
UPDATE tavro_mat.camara SET codigo_camara = id_camara, numero_camara = id_camara,
       ativo = CASE WHEN id_camara = 3 THEN 0 ELSE 1 END
 WHERE id_camara IN (1, 2, 3, 4);

INSERT INTO tavro_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, id_camara, descricao)
  VALUES (1, 10, 1, 'C01-A01') ON CONFLICT (id_endereco_almoxarifado) DO NOTHING;
UPDATE tavro_mat.endereco_almoxarifado
   SET busca = 101, tipo_endereco = 'U', alocado = 0, numero_posicoes = 1, ativo = 1,
       permite_misturar_produtos = 1, situacao = 'L'
 WHERE id_endereco_almoxarifado = 1;
INSERT INTO tavro_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, id_camara,
       descricao, busca, tipo_endereco, alocado, numero_posicoes, ativo, permite_misturar_produtos,
       situacao, id_destino_abate) VALUES
  (11, 10, 1, 'C01-A02 SEM MISTURA', 102, 'U', 0, 1, 1, 0, 'L', NULL),
  (12, 10, 1, 'C01-COLETIVO 2 POSIÇÕES', 103, 'C', 1, 2, 1, 1, 'L', NULL),
  (13, 10, 1, 'C01-LIVRE', 104, 'L', 0, NULL, 1, 1, 'L', NULL),
  (14, 10, 1, 'C01-BLOQUEADO', 105, 'U', 0, 1, 1, 1, 'B', NULL),
  (15, 10, 1, 'C01-INATIVO', 106, 'U', 0, 1, 0, 1, 'L', NULL),
  (16, 10, 1, 'C01-MERCADO 5', 107, 'L', 0, NULL, 1, 1, 'L', 5),
  (17, 10, 1, 'C01-COLETIVO SEM MISTURA', 108, 'C', 0, 3, 1, 0, 'L', NULL),
  (21, 11, 2, 'C02-A01', 201, 'U', 0, 1, 1, 1, 'L', NULL),
  (22, 11, 2, 'C02-COLETIVO 4 POSIÇÕES', 202, 'C', 0, 4, 1, 1, 'L', NULL),
  (41, 20, 4, 'FILIAL-A01', 401, 'U', 0, 1, 1, 1, 'L', NULL)
  ON CONFLICT (id_endereco_almoxarifado) DO NOTHING;

INSERT INTO tavro_mat.motivo_bloqueio_endereco (id_motivo_bloqueio_endereco, descricao) VALUES
  (1, 'LIMPEZA'), (2, 'MANUTENÇÃO DO PISO')
  ON CONFLICT (id_motivo_bloqueio_endereco) DO NOTHING;
INSERT INTO tavro_mat.historico_bloqueio_endereco (id_endereco_almoxarifado, id_motivo_bloqueio_endereco,
       tipo, data, usuario, observacao) VALUES
  (14, 1, 'B', LOCALTIMESTAMP(0) - interval '10 days', 'operador', NULL),
  (14, 1, 'D', LOCALTIMESTAMP(0) - interval '9 days', 'operador', NULL),
  (14, 2, 'B', LOCALTIMESTAMP(0) - interval '1 day', 'operador', 'piso trincado');

INSERT INTO tavro_pcp.contrato (id_contrato, descricao) VALUES (1, 'ARMAZENAGEM FRIGORIFICADA 2026')
  ON CONFLICT (id_contrato) DO NOTHING;

-- Pallets of the open lot 3 and of storage.
INSERT INTO tavro_pcp.pallet (id_pallet, codigo_empresa, sequencial_produto, situacao, origem, tipo,
       id_lote_devolucao, data_abertura, usuario_abertura, codigo_almoxarifado, id_destino_abate,
       id_contrato, id_endereco_almoxarifado, id_camara, nome_terminal) VALUES
  (9001, 1, 3001, 'C', 'R', 'N', 3, LOCALTIMESTAMP(0) - interval '2 hours', 'operador', 10, NULL, NULL, NULL, NULL, 'DOCA01'),
  (9002, 1, 3002, 'C', 'E', 'N', NULL, LOCALTIMESTAMP(0) - interval '3 days', 'operador', 10, NULL, 1, NULL, NULL, 'DOCA01'),
  (9003, 1, 3001, 'I', 'R', 'N', 3, LOCALTIMESTAMP(0) - interval '1 hour', 'operador', 10, NULL, NULL, NULL, NULL, 'DOCA01'),
  (9004, 1, 3003, 'A', 'P', 'N', NULL, LOCALTIMESTAMP(0) - interval '5 days', 'operador', 10, NULL, NULL, NULL, NULL, 'DOCA01'),
  (9005, 1, 3003, 'E', 'P', 'N', NULL, LOCALTIMESTAMP(0) - interval '6 days', 'operador', 10, NULL, NULL, NULL, NULL, 'DOCA01'),
  (9006, 1, NULL, 'C', 'E', 'M', NULL, LOCALTIMESTAMP(0) - interval '4 days', 'operador', 10, NULL, NULL, NULL, NULL, 'DOCA01'),
  (9007, 1, 3001, 'C', 'E', 'N', NULL, LOCALTIMESTAMP(0) - interval '4 days', 'operador', 10, 5, NULL, NULL, NULL, 'DOCA01'),
  (9008, 1, 3002, 'C', 'E', 'N', NULL, LOCALTIMESTAMP(0) - interval '7 days', 'operador', 10, NULL, NULL, 12, 1, 'DOCA01')
  ON CONFLICT (id_pallet) DO NOTHING;
INSERT INTO tavro_pcp.lote_entrada (id_lote_entrada, id_pallet, sequencial_produto, cancelado) VALUES
  (990001, 9001, 3001, 0), (990002, 9001, 3001, 0), (990003, 9001, 3001, 0), (990004, 9001, 3001, 0),
  (990005, 9002, 3002, 0), (990006, 9002, 3002, 0),
  (990007, 9003, 3001, 0),
  (990008, 9006, 3001, 0), (990009, 9006, 3002, 0),
  (990010, 9007, 3001, 0),
  (990011, 9008, 3002, 0), (990012, 9008, 3002, 0)
  ON CONFLICT (id_lote_entrada) DO NOTHING;
SELECT setval('tavro_pcp.sq_pallet', GREATEST(9100, (SELECT last_value FROM tavro_pcp.sq_pallet)));
