-- Integration service: the resource columns, the exchange log and the
-- service settings of the request (time limit, plain HTTP allowance).
ALTER TABLE tavro_mat.integracao_api
  ADD COLUMN IF NOT EXISTS tempo_limite  integer  NOT NULL DEFAULT 30,  -- seconds
  ADD COLUMN IF NOT EXISTS permite_http  smallint NOT NULL DEFAULT 0;   -- 1: plain HTTP to a remote host

ALTER TABLE tavro_mat.integracao_recurso
  ADD COLUMN IF NOT EXISTS frequencia           integer,
  ADD COLUMN IF NOT EXISTS id_job               bigint,
  ADD COLUMN IF NOT EXISTS ponteiro_integracao  timestamp(0) without time zone,
  ADD COLUMN IF NOT EXISTS ultima_mensagem      varchar(4000),
  ADD COLUMN IF NOT EXISTS resolve_automatico   smallint NOT NULL DEFAULT 0;

CREATE SEQUENCE IF NOT EXISTS tavro_mat.sq_integracao_log;
CREATE TABLE IF NOT EXISTS tavro_mat.integracao_log (
  id_integracao_log      bigint PRIMARY KEY,
  id_integracao_recurso  bigint NOT NULL REFERENCES tavro_mat.integracao_recurso,
  timestamp_log          timestamp(0) without time zone NOT NULL,
  identificador          varchar(200),
  chave                  varchar(200),
  situacao               varchar(100),
  json_envio             text,
  json_retorno           text,
  mensagem_retorno       text,
  resolve_integracao     smallint NOT NULL DEFAULT 0,
  id_resolve_integracao  bigint
);
-- Settling looks for the pending rows of one resource, identifier and key.
CREATE INDEX IF NOT EXISTS integracao_log_pendente
  ON tavro_mat.integracao_log (id_integracao_recurso, chave, identificador)
  WHERE resolve_integracao = 1;

-- What the received-products document reads. The returns tables belong to
-- the lot screens; these definitions hold only the columns read here and
-- step aside when the full tables exist.
CREATE TABLE IF NOT EXISTS tavro_ven.entidade (
  id_entidade  bigint PRIMARY KEY,
  cpf_cnpj     varchar(20)
);
CREATE TABLE IF NOT EXISTS tavro_fin.cliente (
  codigo_cliente  bigint PRIMARY KEY,
  id_entidade     bigint
);
CREATE TABLE IF NOT EXISTS tavro_mat.nota_entrada (
  sequencial_nota_entrada  bigint PRIMARY KEY,
  nota_entrada             bigint,
  serie                    varchar(5)
);
CREATE TABLE IF NOT EXISTS tavro_ven.produto (
  sequencial_produto  bigint PRIMARY KEY,
  codigo_produto      bigint NOT NULL
);
CREATE TABLE IF NOT EXISTS tavro_ven.boletim_ocorrencia_dev (
  id_boletim_ocorrencia_dev  bigint PRIMARY KEY,
  codigo_empresa             integer NOT NULL,
  data                       timestamp(0) without time zone,
  tipo_refaturamento         varchar(1)
);
CREATE TABLE IF NOT EXISTS tavro_ven.boletim_ocorrencia_dev_item (
  id_boletim_ocorrencia_dev_item  bigint PRIMARY KEY,
  id_boletim_ocorrencia_dev       bigint NOT NULL,
  sequencial_produto              bigint NOT NULL,
  quantidade                      numeric(12,3),
  peso                            numeric(12,3)
);
CREATE TABLE IF NOT EXISTS tavro_ven.lote_devolucao (
  id_lote_devolucao          bigint PRIMARY KEY,
  id_boletim_ocorrencia_dev  bigint NOT NULL,
  codigo_cliente             bigint,
  sequencial_nota_entrada    bigint
);
-- Product receptions of the suite (the other branch of the document).
CREATE TABLE IF NOT EXISTS tavro_ven.recepcao_produto (
  id_recepcao_produto      bigint PRIMARY KEY,
  codigo_empresa           integer NOT NULL,
  tipo_recepcao            varchar(1),
  tipo_documento           varchar(1),
  numero_nota_entrada      bigint,
  numero_romaneio          bigint,
  serie                    varchar(5),
  id_entidade              bigint,
  sequencial_nota_entrada  bigint,
  data_recepcao            timestamp(0) without time zone
);
CREATE TABLE IF NOT EXISTS tavro_ven.item_recepcao_produto (
  id_item_recepcao_produto  bigint PRIMARY KEY,
  id_recepcao_produto       bigint NOT NULL,
  sequencial_produto        bigint NOT NULL,
  quantidade                numeric(12,3),
  peso                      numeric(12,3)
);
