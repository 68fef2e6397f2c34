-- Demo data of the product receiving screen.
UPDATE tavro_fis.empresa SET sif = 1234, imprime_empresa = 1;

INSERT INTO tavro_mat.material (codigo_material, descricao, tipo_material)
  VALUES (900, 'CARNES', 'P') ON CONFLICT (codigo_material) DO UPDATE SET tipo_material = 'P';
UPDATE tavro_ven.produto SET codigo_material = 900;

-- A bone-in product split into two cuts.
INSERT INTO tavro_ven.produto (sequencial_produto, codigo_produto, descricao, romaneio_composicao,
                               movimentacao_producao, forma_movimentacao, apuracao_quantidade_expedida,
                               tipo_classificacao, codigo_material) VALUES
  (3005, 1005, 'DIANTEIRO BOVINO COM OSSO', 1, 'A', 'C', 1, 'CCO', 900),
  (3006, 1006, 'ACEM BOVINO COM OSSO', 0, 'A', 'C', 1, 'CCO', 900),
  (3007, 1007, 'PALETA BOVINA COM OSSO', 0, 'A', 'C', 1, 'CCO', 900);
INSERT INTO tavro_ven.composicao (sequencial_produto, sequencial_produto_filho) VALUES
  (3005, 3006), (3005, 3007);

INSERT INTO tavro_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, ativo) VALUES
  (10, 1, 'ALMOXARIFADO DE DEVOLUÇÕES', 1),
  (11, 1, 'ALMOXARIFADO GERAL', 1),
  (12, 1, 'ALMOXARIFADO DESATIVADO', 0),
  (20, 2, 'DEVOLUÇÕES FILIAL', 1);

INSERT INTO tavro_ven.parametros (codigo_empresa, utiliza_data_abate_recepcao, utiliza_data_validade_recepcao,
                                  tara_recepcao, arredonda_peso_gancheira, almoxarifado_devolucao,
                                  id_layout_testeira_recepcao)
  VALUES (1, 1, 1, 'P', 1, 10, NULL), (2, 0, 0, NULL, 0, 20, NULL)
  ON CONFLICT (codigo_empresa) DO UPDATE SET
    utiliza_data_abate_recepcao = EXCLUDED.utiliza_data_abate_recepcao,
    utiliza_data_validade_recepcao = EXCLUDED.utiliza_data_validade_recepcao,
    tara_recepcao = EXCLUDED.tara_recepcao,
    arredonda_peso_gancheira = EXCLUDED.arredonda_peso_gancheira,
    almoxarifado_devolucao = EXCLUDED.almoxarifado_devolucao;

INSERT INTO tavro_pcp.parametros (codigo_empresa, layout_pallet_ean, layout_pallet_homogeneo, layout_pallet_peso,
                                  peso_medio_pallet, percentual_variacao_peso)
  VALUES (1, NULL, NULL, NULL, 1000, 20), (2, NULL, NULL, NULL, 800, NULL)
  ON CONFLICT (codigo_empresa) DO NOTHING;

INSERT INTO tavro_pcp.parametro_numero_etiqueta (codigo_empresa, empresa, formato_numero_caixa)
  VALUES (1, '01', 'EEAAJJJNNNNN'), (2, '02', 'EEAAJJJNNNNN')
  ON CONFLICT (codigo_empresa) DO NOTHING;

INSERT INTO tavro_mat.camara (id_camara, descricao) VALUES (1, 'CÂMARA 01 - RESFRIADOS')
  ON CONFLICT (id_camara) DO NOTHING;
INSERT INTO tavro_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, id_camara, descricao)
  VALUES (1, 10, 1, 'C01-A01'), (2, 20, NULL, 'FILIAL-01')
  ON CONFLICT (id_endereco_almoxarifado) DO NOTHING;

-- Destinations: plain ones, one of the branch's store room, and one in a chamber.
INSERT INTO tavro_ven.destino_recepcao_produto (id_destino_recepcao_produto, codigo_destino, descricao, ativo,
                                                id_camara, id_endereco_almoxarifado) VALUES
  (1, 'EST', 'RETORNO AO ESTOQUE', 1, NULL, NULL),
  (2, 'DES', 'DESCARTE', 1, NULL, NULL),
  (3, 'REP', 'REPROCESSO', 0, NULL, NULL),
  (4, 'FIL', 'ESTOQUE DA FILIAL', 1, NULL, 2),
  (5, 'CAM', 'CÂMARA DE RESFRIADOS', 1, 1, 1);

INSERT INTO tavro_pcp.idioma (id_idioma, descricao) VALUES
  (1, 'PORTUGUÊS'), (2, 'ESPAÑOL'), (3, 'ENGLISH')
  ON CONFLICT (id_idioma) DO NOTHING;
