-- Label layouts described as records of fields (the record engine), the
-- printer resolution of a terminal, and the production lines a label's
-- company comes from.
CREATE SEQUENCE tavro_ven.sq_layout_exp_registro;
CREATE TABLE tavro_ven.layout_exp_registro (
  id_layout_exp_registro  bigint PRIMARY KEY DEFAULT nextval('tavro_ven.sq_layout_exp_registro'),
  id_layout_exp           bigint NOT NULL REFERENCES tavro_ven.layout_exp ON DELETE CASCADE,
  ordem                   integer NOT NULL,
  fixo                    smallint NOT NULL DEFAULT 0
);
CREATE INDEX layout_exp_registro_layout ON tavro_ven.layout_exp_registro (id_layout_exp, ordem);

CREATE SEQUENCE tavro_ven.sq_layout_exp_campo;
CREATE TABLE tavro_ven.layout_exp_campo (
  id_layout_exp_campo     bigint PRIMARY KEY DEFAULT nextval('tavro_ven.sq_layout_exp_campo'),
  id_layout_exp_registro  bigint NOT NULL REFERENCES tavro_ven.layout_exp_registro ON DELETE CASCADE,
  ordem                   integer NOT NULL,
  tipo                    varchar(1),
  formato                 varchar(60),
  tamanho                 integer,
  conteudo                varchar(4000),
  nome                    varchar(60),
  elimina_espaco_vazio    smallint DEFAULT 0
);
CREATE INDEX layout_exp_campo_registro ON tavro_ven.layout_exp_campo (id_layout_exp_registro, ordem);

-- "1" 203 dpi, "2" 300 dpi, "3" 600 dpi.
ALTER TABLE tavro_pcp.parametro_balanca
  ADD COLUMN IF NOT EXISTS resolucao_impressora_zebra varchar(1);

CREATE TABLE IF NOT EXISTS tavro_pcp.linha_producao (
  id_linha_producao  bigint PRIMARY KEY
);
ALTER TABLE tavro_pcp.linha_producao
  ADD COLUMN IF NOT EXISTS descricao       varchar(60),
  ADD COLUMN IF NOT EXISTS codigo_empresa  integer;
