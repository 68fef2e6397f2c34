-- Printer graphics (GRF files) grouped in packages, the packages each label
-- layout needs, and the log of every sending to a printer.
CREATE TABLE tavro_pcp.pacote_grf (
  id_pacote_grf  bigint PRIMARY KEY,
  descricao      varchar(100) NOT NULL,
  data_cadastro  timestamp(0) NOT NULL DEFAULT LOCALTIMESTAMP(0)
);

CREATE TABLE tavro_pcp.arquivos_grf (
  id_arquivos_grf  bigint PRIMARY KEY,
  id_pacote_grf    bigint NOT NULL REFERENCES tavro_pcp.pacote_grf,
  nome_arquivo     varchar(100) NOT NULL,
  arquivo          text
);
CREATE INDEX arquivos_grf_pacote ON tavro_pcp.arquivos_grf (id_pacote_grf);

CREATE TABLE tavro_ven.layout_exp_grf (
  id_layout_exp  bigint NOT NULL REFERENCES tavro_ven.layout_exp,
  id_pacote_grf  bigint NOT NULL REFERENCES tavro_pcp.pacote_grf,
  PRIMARY KEY (id_layout_exp, id_pacote_grf)
);

CREATE SEQUENCE tavro_pcp.sq_arquivos_grf_impressao;
CREATE TABLE tavro_pcp.arquivos_grf_impressao (
  id_arquivos_grf_impressao  bigint PRIMARY KEY,
  id_arquivos_grf            bigint NOT NULL,
  descricao_pacote           varchar(100),
  nome_arquivo               varchar(100),
  data_impressao             timestamp(0) NOT NULL,
  usuario_impressao          varchar(100),
  estacao_trabalho           varchar(100),
  porta_impressao            varchar(200)
);
