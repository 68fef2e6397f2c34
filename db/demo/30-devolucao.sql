-- Demo returns: customers, an order per bulletin, bulletins integral and
-- partial (one all weight-break), lots open, closed, automatic and finished,
-- an invoice already closed, an inactive vehicle and the integration service.
INSERT INTO tavro_fin.cliente (codigo_cliente, razao_social, nome_fantazia) VALUES
  (101, 'Supermercado Bom Preço Ltda', 'Bom Preço'),
  (102, 'Açougue Central ME', 'Açougue Central'),
  (103, 'Restaurante Sabor da Serra Ltda', 'Sabor da Serra');

INSERT INTO tavro_rh.funcionario (codigo_funcionario, nome) VALUES
  (501, 'JOÃO CARLOS PEREIRA'),
  (502, 'MARIA APARECIDA SOUZA'),
  (503, 'PEDRO HENRIQUE LIMA');

INSERT INTO tavro_ven.transportadora (sequencial_transportadora, razao_social) VALUES
  (1, 'Transportes Rápido Sul Ltda'),
  (2, 'Frio Log Transportes Ltda');
SELECT setval('tavro_ven.sq_transportadora', 2);

INSERT INTO tavro_fis.bem (id_bem, descricao) VALUES
  (1, 'CAMINHÃO BAÚ REFRIGERADO VW 24.280'),
  (2, 'CAMINHÃO 3/4 FORD CARGO 816'),
  (3, 'FURGÃO FIAT DUCATO');
INSERT INTO tavro_fro.equipamento (codigo_equipamento, id_bem, modelo, numero_placa, ativo_inativo) VALUES
  (10, 1, 'VW 24.280', 'ABC1D23', 'A'),
  (11, 2, 'FORD CARGO', 'DEF4G56', 'A'),
  (12, 3, 'DUCATO', 'HIJ7K89', 'I');   -- inactive
INSERT INTO tavro_ven.parametro_equipamento (codigo_equipamento, codigo_motorista) VALUES
  (10, 501), (11, 502);

INSERT INTO tavro_ven.produto (sequencial_produto, codigo_produto, descricao, romaneio_composicao,
                               movimentacao_producao, forma_movimentacao, apuracao_quantidade_expedida,
                               tipo_classificacao) VALUES
  (3001, 1001, 'PICANHA BOVINA RESFRIADA CX 20KG', 0, 'A', 'C', 0, NULL),
  (3002, 1002, 'ALCATRA BOVINA RESFRIADA CX 20KG', 0, 'A', 'C', 0, NULL),
  (3003, 1003, 'COSTELA BOVINA CONGELADA CX 25KG', 0, 'A', 'C', 0, NULL),
  (3004, 1004, 'MIUDOS BOVINOS CONGELADOS', 0, 'A', 'S', 0, NULL);

INSERT INTO tavro_ven.categoria_pedido (sequencial_categoria_pedido, descricao, refaturamento) VALUES
  (1, 'VENDA NORMAL', 0),
  (2, 'REFATURAMENTO', 1);

INSERT INTO tavro_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, sequencial_categoria_pedido, data) VALUES
  (7001, 1, 101, 1, LOCALTIMESTAMP(0)::date - 20),
  (7002, 1, 102, 1, LOCALTIMESTAMP(0)::date - 15),
  (7003, 1, 103, 2, LOCALTIMESTAMP(0)::date - 12),
  (7004, 1, 101, 1, LOCALTIMESTAMP(0)::date - 40),
  (7005, 1, 102, 1, LOCALTIMESTAMP(0)::date - 30),
  (7006, 1, 103, 1, LOCALTIMESTAMP(0)::date - 10),
  (7007, 2, 101, 1, LOCALTIMESTAMP(0)::date - 5);
INSERT INTO tavro_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade, peso) VALUES
  (70011, 7001, 3001, 2, 40.000), (70012, 7001, 3002, 1, 20.000),
  (70021, 7002, 3003, 2, 50.000),
  (70031, 7003, 3004, 1, 15.000),
  (70041, 7004, 3001, 1, 20.000),
  (70051, 7005, 3002, 1, 20.000),
  (70061, 7006, 3001, 1, 20.000),
  (70071, 7007, 3003, 1, 25.000);

INSERT INTO tavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, especie, serie, data_entrada, situacao) VALUES
  (9001, 1, 1501, 'NFE', '1', LOCALTIMESTAMP(0)::date - 3 + time '08:30', 'A'),
  (9002, 1, 1502, 'NFE', '1', LOCALTIMESTAMP(0)::date - 2 + time '10:15', 'A'),
  (9004, 1, 1480, 'NFE', '1', LOCALTIMESTAMP(0)::date - 35, 'F'),  -- closed invoice
  (9005, 1, 1490, 'NFE', '1', LOCALTIMESTAMP(0)::date - 25, 'A'),
  (9006, 1, 1510, 'NFE', '1', LOCALTIMESTAMP(0)::date - 1 + time '14:00', 'A');

INSERT INTO tavro_ven.motivo_devolucao_venda (codigo_motivo_devolucao_venda, descricao, quebra_peso, confirmar_motivo) VALUES
  (1, 'AVARIA NA EMBALAGEM', 0, 0),
  (2, 'PRODUTO FORA DA TEMPERATURA', 0, 1),
  (3, 'QUEBRA DE PESO', 1, 0),
  (4, 'PEDIDO EM DUPLICIDADE', NULL, 0);

-- Bulletins:
--   5001 integral, two items, no lot yet;      5002 partial, no lot yet;
--   5003 partial, all weight-break;               5004 closed lot, invoice closed;
--   5005 closed automatic lot;                  5006 open lot with received items;
--   5007 not marked for physical receiving;     5008 company 2.
INSERT INTO tavro_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, data, codigo_empresa, codigo_cliente,
                                             sequencial_pedido, sequencial_nota_entrada, operacao, gera_recepcao_fisica) VALUES
  (5001, LOCALTIMESTAMP(0)::date - 3, 1, 101, 7001, 9001, 'I', 1),
  (5002, LOCALTIMESTAMP(0)::date - 2, 1, 102, 7002, 9002, 'P', 1),
  (5003, LOCALTIMESTAMP(0)::date - 2, 1, 103, 7003, NULL, 'P', 1),
  (5004, LOCALTIMESTAMP(0)::date - 35, 1, 101, 7004, 9004, 'I', 1),
  (5005, LOCALTIMESTAMP(0)::date - 25, 1, 102, 7005, 9005, 'P', 1),
  (5006, LOCALTIMESTAMP(0)::date - 1, 1, 103, 7006, 9006, 'I', 1),
  (5007, LOCALTIMESTAMP(0)::date - 1, 1, 101, 7001, NULL, 'P', 0),
  (5008, LOCALTIMESTAMP(0)::date - 1, 2, 101, 7007, NULL, 'I', 1);
SELECT setval('tavro_ven.sq_boletim_ocorrencia_dev', 5008);

INSERT INTO tavro_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item, id_boletim_ocorrencia_dev, sequencial_produto,
       sequencial_item_pedido, codigo_motivo_devolucao_venda, numero_caixa, codigo_sif, data_producao, peso, quantidade,
       sequencial_pedido, valor_total) VALUES
  (50011, 5001, 3001, 70011, 1, 880001, 1234, LOCALTIMESTAMP(0)::date - 25, 20.150, 1, 7001, 1108.25),
  (50012, 5001, 3002, 70012, 2, 880002, 1234, LOCALTIMESTAMP(0)::date - 25, 19.870, 1, 7001, 894.15),
  (50021, 5002, 3003, 70021, 1, 880003, 1234, LOCALTIMESTAMP(0)::date - 20, 25.300, 1, 7002, 759.00),
  (50031, 5003, 3004, 70031, 3, NULL, 1234, LOCALTIMESTAMP(0)::date - 18, 0.850, 1, 7003, 12.75),
  (50041, 5004, 3001, 70041, 1, 880004, 1234, LOCALTIMESTAMP(0)::date - 45, 20.000, 1, 7004, 1100.00),
  (50051, 5005, 3002, 70051, 1, 880005, 1234, LOCALTIMESTAMP(0)::date - 35, 20.000, 1, 7005, 900.00),
  (50061, 5006, 3001, 70061, 1, 880006, 1234, LOCALTIMESTAMP(0)::date - 15, 20.000, 1, 7006, 1100.00),
  (50071, 5007, 3001, 70011, 1, 880001, 1234, LOCALTIMESTAMP(0)::date - 25, 20.150, 1, 7001, 1108.25),
  (50081, 5008, 3003, 70071, 1, 880007, 1234, LOCALTIMESTAMP(0)::date - 8, 25.000, 1, 7007, 750.00);
SELECT setval('tavro_ven.sq_boletim_ocorrencia_dev_item', 50081);

INSERT INTO tavro_ven.lote_devolucao (id_lote_devolucao, data, id_boletim_ocorrencia_dev, codigo_cliente, sequencial_nota_entrada,
       codigo_motorista, sequencial_transportadora, codigo_veiculo, placa_veiculo, data_encerramento, usuario_encerramento,
       gerado_automaticamente, data_fim_processo) VALUES
  (1, LOCALTIMESTAMP(0)::date - 34, 5004, 101, 9004, 501, 1, 10, 'ABC1D23',
      LOCALTIMESTAMP(0)::date - 34 + time '16:00', 'operador', 0, NULL),
  (2, LOCALTIMESTAMP(0)::date - 24, 5005, 102, 9005, 502, 2, 11, 'DEF4G56',
      LOCALTIMESTAMP(0)::date - 24 + time '11:00', 'operador', 1, NULL),
  (3, LOCALTIMESTAMP(0)::date, 5006, 103, 9006, 503, NULL, NULL, NULL, NULL, NULL, 0, NULL);
SELECT setval('tavro_ven.sq_lote_devolucao', 3);

INSERT INTO tavro_ven.item_lote_devolucao (id_item_lote_devolucao, id_lote_devolucao, id_boletim_ocorrencia_dev_item,
       sequencial_produto, peso, quantidade, numero_caixa, codigo_sif, data_producao, id_pallet) VALUES
  (1, 1, 50041, 3001, 20.000, 1, 880004, 1234, LOCALTIMESTAMP(0)::date - 45, NULL),
  (2, 2, 50051, 3002, 20.000, 1, 880005, 1234, LOCALTIMESTAMP(0)::date - 35, NULL),
  (3, 3, 50061, 3001, 20.000, 1, 880006, 1234, LOCALTIMESTAMP(0)::date - 15, NULL);
SELECT setval('tavro_ven.sq_item_lote_devolucao', 3);

UPDATE tavro.config_tavro SET versao_controle_estoque = 2;
