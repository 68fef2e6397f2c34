-- DOCA01's scales of each model the plant may have, on the emulators that
-- scripts/demo starts on 127.0.0.1:5021 to 5028 (one per model). Pick one
-- with "Balança" on the receiving screen; the weights are those of
-- var/scale-weights.
INSERT INTO tavro_pcp.parametro_balanca_item (
  id_parametro_balanca_item, id_parametro_balanca, id_balanca, descricao_balanca, padrao, comunicacao, porta,
  ip, ip_porta, detectar_porta_serial, tamanho_buffer, comando_leitura_balanca, protocolo_captura_peso) VALUES
  (5, 1, 1, 'Toledo Prix (rede)', 0, 'I', NULL, '127.0.0.1', 5021, 0, 0, NULL, 0),
  (6, 1, 1, 'Toledo 9091 P03 (rede)', 0, 'I', NULL, '127.0.0.1', 5022, 0, 0, NULL, 0),
  (7, 1, 1, 'Toledo 8217 (rede)', 0, 'I', NULL, '127.0.0.1', 5023, 0, 0, NULL, 0),
  (8, 1, 1, 'Filizola (rede)', 0, 'I', NULL, '127.0.0.1', 5024, 0, 0, NULL, 0),
  (9, 1, 1, 'Urano (rede)', 0, 'I', NULL, '127.0.0.1', 5025, 0, 0, NULL, 0),
  (10, 1, 1, 'Alfa (rede)', 0, 'I', NULL, '127.0.0.1', 5026, 0, 0, NULL, 0),
  (11, 1, 1, 'Digitron (rede)', 0, 'I', NULL, '127.0.0.1', 5027, 0, 0, NULL, 0),
  (12, 1, 1, 'Mettler Toledo MT-SICS (rede)', 0, 'I', NULL, '127.0.0.1', 5028, 0, 0, NULL, 0);
SELECT setval('tavro_pcp.sq_parametro_balanca_item', 12);

INSERT INTO tavro_doca.balanca_modelo (id_parametro_balanca_item, codigo_modelo) VALUES
  (5, 'TOLEDO_PRIX'), (6, 'TOLEDO_P03'), (7, 'TOLEDO_8217'), (8, 'FILIZOLA'),
  (9, 'URANO'), (10, 'ALFA'), (11, 'DIGITRON'), (12, 'MT_SICS');
