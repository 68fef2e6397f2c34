-- Demo terminals (set ClientName to the terminal's name):
--   DOCA01: serial scale on COM1, serial reader on COM2, RFID antenna on 127.0.0.1:5010,
--           plus a second, network scale;
--   DOCA02: network scale on 127.0.0.1:5001 and a reader that types into the screen.
-- Point COM1/COM2 at the emulators' pseudo-terminals with DOCA_PORT_COM1=/dev/pts/N.
INSERT INTO tavro_pcp.balanca (id_balanca, nome_modelo_balanca, rotina, forma_envio_peso,
                               posicao_inicio_seq_pesagem, tamanho_seq_pesagem) VALUES
  (1, 'Toledo 9091', 'G', 0, NULL, NULL),
  (2, 'Digitron UL', 'D', 0, NULL, NULL),
  (3, 'Balança numerada', 'G', 1, 2, 4);
SELECT setval('tavro_pcp.sq_balanca', 3);

INSERT INTO tavro_pcp.antena_rfid (id_antena_rfid, descricao, tipo_comunicacao, modelo_leitor, codigo_antena,
                                   tempo_leitura, delimitador_rfid, tamanho_tag, ip, porta) VALUES
  (1, 'Antena doca 1', 'T', 1, 1, 500, '#', 30, '127.0.0.1', 5010);
SELECT setval('tavro_pcp.sq_antena_rfid', 1);

INSERT INTO tavro_pcp.parametro_balanca (
  id_parametro_balanca, estacao, codigo_empresa, balanca, armazena_buffer, bits_dados, bits_parada,
  bits_segundos, caracter_estab, caracter_zerada, controle_fluxo, fim_string, inicio_string, numero_decimais,
  paridade, porta, posicoes_estab, posicoes_peso, quantidade_verificacao_peso, sleep, tamanho_string,
  utiliza_estabilizacao_balanca, utiliza_estabilizacao_balancao,
  porta_leitor, tipo_leitor, string_inicio_leitor, string_fim_leitor, bits_segundos_leitor, bits_dados_leitor,
  bits_parada_leitor, paridade_leitor, controle_fluxo_leitor,
  usa_spool_impressao_etiqueta, utiliza_rfid, id_antena_rfid, porta_impressora_1, porta_impressora_2) VALUES
  (1, 'DOCA01', 1, 'TOLEDO', 0, 8, 1, 9600, 'S', 'Z', 'Nenhum', 3, 2, 3,
   'Nenhum', 'COM1', 2, 3, 3, 0, 6, 1, 1,
   'COM2', 'S', '', '', 9600, 8, 1, 'Nenhum', 'Nenhum',
   0, 1, 1, 'socket://127.0.0.1:9100', NULL),
  (2, 'DOCA02', 1, 'TOLEDO', 0, 8, 1, 9600, 'S', 'Z', 'Nenhum', 3, 2, 3,
   'Nenhum', NULL, 2, 3, 3, 0, 6, 1, 1,
   NULL, 'L', NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   0, 0, NULL, 'socket://127.0.0.1:9100', NULL);
SELECT setval('tavro_pcp.sq_parametro_balanca', 2);

INSERT INTO tavro_pcp.parametro_balanca_item (
  id_parametro_balanca_item, id_parametro_balanca, id_balanca, descricao_balanca, padrao, comunicacao, porta,
  ip, ip_porta, detectar_porta_serial, tamanho_buffer, comando_leitura_balanca, protocolo_captura_peso) VALUES
  (1, 1, 1, 'Balança serial da doca 1', 1, 'S', 'COM1', NULL, NULL, 0, 0, 5, 0),
  (2, 1, 1, 'Balança de rede da doca 1', 0, 'I', NULL, '127.0.0.1', 5001, 0, 0, NULL, 0),
  (3, 2, 1, 'Balança de rede da doca 2', 1, 'I', NULL, '127.0.0.1', 5001, 0, 0, NULL, 0);
SELECT setval('tavro_pcp.sq_parametro_balanca_item', 3);
