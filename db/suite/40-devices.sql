-- Peripheral configuration per terminal, scale models, RFID antennas and tags.

-- Scale models.
CREATE SEQUENCE tavro_pcp.sq_balanca;
CREATE TABLE tavro_pcp.balanca (
  id_balanca                  bigint PRIMARY KEY DEFAULT nextval('tavro_pcp.sq_balanca'),
  nome_modelo_balanca         varchar(60) NOT NULL,
  rotina                      varchar(10),
  forma_envio_peso            smallint,
  posicao_inicio_seq_pesagem  integer,
  tamanho_seq_pesagem         integer
);

-- RFID antennas on the network.
CREATE SEQUENCE tavro_pcp.sq_antena_rfid;
CREATE TABLE tavro_pcp.antena_rfid (
  id_antena_rfid    bigint PRIMARY KEY DEFAULT nextval('tavro_pcp.sq_antena_rfid'),
  descricao         varchar(60),
  tipo_comunicacao  char(1) NOT NULL DEFAULT 'T',
  modelo_leitor     smallint,
  codigo_antena     smallint,
  tempo_leitura     integer,
  delimitador_rfid  varchar(10),
  tamanho_tag       integer,
  ip                varchar(60),
  porta             integer
);

-- One row per terminal and company: scale defaults and every other device.
CREATE SEQUENCE tavro_pcp.sq_parametro_balanca;
CREATE TABLE tavro_pcp.parametro_balanca (
  id_parametro_balanca           bigint PRIMARY KEY DEFAULT nextval('tavro_pcp.sq_parametro_balanca'),
  estacao                        varchar(60) NOT NULL,
  codigo_empresa                 integer NOT NULL,
  -- scale defaults
  balanca                        varchar(60),
  armazena_buffer                smallint,
  bits_dados                     integer,
  bits_parada                    numeric(3,1),
  bits_segundos                  integer,
  caracter_estab                 varchar(10),
  caracter_zerada                varchar(10),
  casas_decimais_arredonda_peso  integer,
  controle_fluxo                 varchar(20),
  fim_string                     integer,
  inicio_string                  integer,
  intervalo_peso                 integer,
  mascara_string_peso            varchar(60),
  numero_decimais                integer,
  paridade                       varchar(20),
  porta                          varchar(100),
  posicoes_estab                 integer,
  posicoes_peso                  integer,
  quantidade_verificacao_peso    integer,
  sleep                          integer,
  tamanho_string                 integer,
  utiliza_estabilizacao_balanca  smallint,
  variacao_verificacao_peso      numeric(12,3),
  utiliza_estabilizacao_balancao smallint,
  trocar_prod_balanca_zerada     smallint,
  -- reader 1
  porta_leitor                   varchar(100),
  tipo_leitor                    char(1),
  string_inicio_leitor           varchar(20),
  string_fim_leitor              varchar(20),
  bits_segundos_leitor           integer,
  bits_dados_leitor              integer,
  bits_parada_leitor             numeric(3,1),
  paridade_leitor                varchar(20),
  controle_fluxo_leitor          varchar(20),
  enviar_feedback_leitor_serial  smallint,
  -- reader 2
  ativa_leitor_2                 smallint,
  porta_leitor_2                 varchar(100),
  tipo_leitor_2                  char(1),
  string_inicio_leitor_2         varchar(20),
  string_fim_leitor_2            varchar(20),
  bits_segundos_leitor_2         integer,
  bits_dados_leitor_2            integer,
  bits_parada_leitor_2           numeric(3,1),
  paridade_leitor_2              varchar(20),
  controle_fluxo_leitor_2        varchar(20),
  env_feedback_leitor_serial_2   smallint,
  tamanho_string_leitor_2        integer,
  -- pH meter
  porta_leitor_ph                varchar(100),
  tipo_leitor_ph                 char(1),
  bits_segundos_leitor_ph        integer,
  bits_dados_leitor_ph           integer,
  bits_parada_leitor_ph          numeric(3,1),
  paridade_leitor_ph             varchar(20),
  controle_fluxo_leitor_ph       varchar(20),
  utiliza_leitor_ph              smallint,
  string_inicio_leitor_ph        varchar(20),
  string_fim_leitor_ph           varchar(20),
  tamanho_medicao_ph             integer,
  posicao_inicio_medicao_ph      integer,
  numero_decimais_medicao_ph     integer,
  tamanho_string_leitor_ph       integer,
  -- printing, RFID
  usa_spool_impressao_etiqueta   smallint,
  terminal_sem_porta_serial      smallint,
  utiliza_rfid                   smallint DEFAULT 0,
  id_antena_rfid                 bigint REFERENCES tavro_pcp.antena_rfid,
  porta_impressora_1             varchar(200),
  porta_impressora_2             varchar(200),
  terminal_dif                   smallint,
  -- classification device
  equip_clas_utiliza             smallint,
  equip_clas_confirmacao_auto    smallint,
  equip_clas_carc_ini_str        varchar(20),
  equip_clas_carc_fim_str        varchar(20),
  equip_clas_porta               varchar(100),
  equip_clas_bits_segundos       integer,
  equip_clas_bits_dados          integer,
  equip_clas_bits_parada         numeric(3,1),
  equip_clas_paridade            varchar(20),
  equip_clas_controle_fluxo      varchar(20),
  equip_clas_inicio_toucinho     smallint,
  equip_clas_tamanho_toucinho    smallint,
  equip_clas_inicio_lombo        smallint,
  equip_clas_tamanho_lombo       smallint,
  equip_clas_inicio_pcm          smallint,
  equip_clas_tamanho_pcm         smallint,
  UNIQUE (estacao, codigo_empresa)
);

-- The scales of a terminal; their values override the terminal's.
CREATE SEQUENCE tavro_pcp.sq_parametro_balanca_item;
CREATE TABLE tavro_pcp.parametro_balanca_item (
  id_parametro_balanca_item      bigint PRIMARY KEY DEFAULT nextval('tavro_pcp.sq_parametro_balanca_item'),
  id_parametro_balanca           bigint NOT NULL REFERENCES tavro_pcp.parametro_balanca ON DELETE CASCADE,
  id_balanca                     bigint REFERENCES tavro_pcp.balanca,
  descricao_balanca              varchar(60),
  padrao                         smallint,
  comunicacao                    char(1),
  porta                          varchar(100),
  ip                             varchar(60),
  ip_porta                       integer,
  detectar_porta_serial          smallint,
  tamanho_buffer                 integer,
  comando_leitura_balanca        smallint,
  protocolo_captura_peso         smallint,
  forma_envio_peso               smallint,
  posicao_inicio_seq_pesagem     integer,
  tamanho_seq_pesagem            integer,
  armazena_buffer                smallint,
  bits_dados                     integer,
  bits_parada                    numeric(3,1),
  bits_segundos                  integer,
  caracter_estab                 varchar(10),
  caracter_zerada                varchar(10),
  casas_decimais_arredonda_peso  integer,
  controle_fluxo                 varchar(20),
  fim_string                     integer,
  inicio_string                  integer,
  intervalo_peso                 integer,
  mascara_string_peso            varchar(60),
  numero_decimais                integer,
  paridade                       varchar(20),
  posicoes_estab                 integer,
  posicoes_peso                  integer,
  quantidade_verificacao_peso    integer,
  sleep                          integer,
  tamanho_string                 integer,
  utiliza_estabilizacao_balanca  smallint,
  variacao_verificacao_peso      numeric(12,3)
);
CREATE INDEX parametro_balanca_item_par ON tavro_pcp.parametro_balanca_item (id_parametro_balanca);

-- Records the serial port where a scale item was found.
CREATE PROCEDURE tavro_pcp.pkg_parametro_balanca_item__setar_porta_serial_balanca(
  p_id_parametro_balanca_item numeric, p_porta varchar)
LANGUAGE plpgsql AS $$
BEGIN
  UPDATE tavro_pcp.parametro_balanca_item
     SET porta = p_porta
   WHERE id_parametro_balanca_item = p_id_parametro_balanca_item;
END $$;

-- Chambers, boxes and slaughter chamber openings as far as the tag checks
-- read them; the units that own these tables add their other columns.
CREATE TABLE IF NOT EXISTS tavro_mat.camara (
  id_camara  bigint PRIMARY KEY,
  descricao  varchar(60)
);
CREATE TABLE IF NOT EXISTS tavro_pcp.lote_entrada (
  id_lote_entrada  bigint PRIMARY KEY,
  id_camara        bigint
);
CREATE TABLE IF NOT EXISTS tavro_pec.historico_abertura_camara (
  id_historico_abertura_camara  bigint PRIMARY KEY,
  id_camara                     bigint
);
CREATE TABLE IF NOT EXISTS tavro_pec.historico_abertura_camara_item (
  id_historico_abertura_camara  bigint NOT NULL,
  id_registro_abate             bigint NOT NULL
);
CREATE INDEX IF NOT EXISTS historico_abertura_camara_item_ra
  ON tavro_pec.historico_abertura_camara_item (id_registro_abate);

-- RFID tags and what each one marks.
CREATE SEQUENCE tavro_pcp.sq_tag_rfid;
CREATE TABLE tavro_pcp.tag_rfid (
  id_tag_rfid         bigint PRIMARY KEY,
  codigo_empresa      integer NOT NULL,
  rfid                varchar(200) NOT NULL,
  identificacao       varchar(60),
  usuario             varchar(60),
  data_operacao       timestamp(0),
  id_registro_abate   bigint,
  id_lote_entrada     bigint,
  id_carcaca_pesagem  bigint,
  banda               smallint
);
CREATE INDEX tag_rfid_rfid ON tavro_pcp.tag_rfid (rfid, codigo_empresa);
