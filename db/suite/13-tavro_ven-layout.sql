CREATE SEQUENCE tavro_ven.sq_layout_exp;
CREATE TABLE tavro_ven.layout_exp (
  id_layout_exp           bigint PRIMARY KEY,
  descricao               varchar(200),
  prefixo                 varchar(20),
  extensao                varchar(10),
  tipo                    varchar(10),
  id_idioma               integer,
  sql                     text,
  ativo                   smallint NOT NULL DEFAULT 1,
  novo_layout             smallint,
  layout_etiqueta         text,
  layout_etiqueta_300dpi  text,
  layout_etiqueta_600dpi  text,
  data_utilizacao         timestamp(0)
);

CREATE PROCEDURE tavro_ven.pkg_layout_exp__setar_data_utilizacao(p_id_layout_exp numeric)
LANGUAGE sql AS $$
  UPDATE tavro_ven.layout_exp SET data_utilizacao = LOCALTIMESTAMP(0) WHERE id_layout_exp = p_id_layout_exp
$$;
