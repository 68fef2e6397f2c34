CREATE SEQUENCE tavro_mat.sq_integracao_api;
CREATE TABLE tavro_mat.integracao_api (
  id_integracao_api  bigint PRIMARY KEY,
  nome               varchar(100) NOT NULL,
  url                varchar(400),
  usuario            varchar(100),
  senha              varchar(200),
  token              varchar(4000),
  ativo              smallint NOT NULL DEFAULT 1
);
CREATE SEQUENCE tavro_mat.sq_integracao_recurso;
CREATE TABLE tavro_mat.integracao_recurso (
  id_integracao_recurso  bigint PRIMARY KEY,
  id_integracao_api      bigint NOT NULL REFERENCES tavro_mat.integracao_api,
  nome_recurso           varchar(100) NOT NULL,
  endpoint               varchar(400),
  stored_procedure       varchar(200),
  ativo                  smallint NOT NULL DEFAULT 1
);
CREATE INDEX integracao_recurso_api ON tavro_mat.integracao_recurso (id_integracao_api, nome_recurso);
