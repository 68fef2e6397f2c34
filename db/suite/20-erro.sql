-- Accounting inconsistencies of the on-line accounting (TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL).
--
-- Sessions are told apart by a session number: the first call in a session
-- takes one from a sequence and keeps it in the session's settings (as the
-- package state of the suite keeps its own). Rows carry it in id_sessao, so
-- clearing the rows of one session never touches another's.
CREATE SEQUENCE tavro_fis.sq_sessao_contabil;

CREATE FUNCTION tavro_fis.pkg_inconsistencia_contabil__sessao() RETURNS bigint
LANGUAGE plpgsql VOLATILE AS $$
DECLARE v bigint;
BEGIN
  v := NULLIF(current_setting('tavro_fis.sessao_contabil', true), '')::bigint;
  IF v IS NULL THEN
    v := nextval('tavro_fis.sq_sessao_contabil');
    PERFORM set_config('tavro_fis.sessao_contabil', v::text, false);
  END IF;
  RETURN v;
END $$;

CREATE TABLE tavro_fis.inconsistencia_contabilizacao (
  id_inconsistencia  bigserial PRIMARY KEY,
  codigo_empresa     integer,
  data               timestamp(0) without time zone,
  chave              varchar(60),
  especie            varchar(60),
  documento          varchar(60),
  descricao_erro     varchar(4000),
  id_sessao          bigint NOT NULL DEFAULT tavro_fis.pkg_inconsistencia_contabil__sessao()
);
CREATE INDEX inconsistencia_contabilizacao_sessao ON tavro_fis.inconsistencia_contabilizacao (id_sessao, data, especie);

-- The inconsistencies that the accounting of the running operation found,
-- kept in the session (package state) until grava_inconsistencia records them.
CREATE PROCEDURE tavro_fis.pkg_inconsistencia_contabil__registra(
  p_chave varchar, p_especie varchar, p_documento varchar, p_descricao varchar,
  p_data timestamp without time zone DEFAULT LOCALTIMESTAMP(0))
LANGUAGE plpgsql AS $$
DECLARE
  pendentes jsonb := COALESCE(NULLIF(current_setting('tavro_fis.inconsistencias', true), '')::jsonb, '[]'::jsonb);
BEGIN
  pendentes := pendentes || jsonb_build_array(jsonb_build_object(
    'chave', p_chave, 'especie', p_especie, 'documento', p_documento, 'descricao', p_descricao,
    'data', to_char(p_data, 'YYYY-MM-DD HH24:MI:SS')));
  PERFORM set_config('tavro_fis.inconsistencias', pendentes::text, false);
END $$;

-- Raised by the on-line accounting when the operation cannot be accounted.
CREATE PROCEDURE tavro_fis.pkg_inconsistencia_contabil__verifica()
LANGUAGE plpgsql AS $$
BEGIN
  IF COALESCE(NULLIF(current_setting('tavro_fis.inconsistencias', true), ''), '[]') <> '[]' THEN
    RAISE EXCEPTION 'CTB_ONLINE: a operação gerou inconsistências na contabilização on-line';
  END IF;
END $$;

CREATE PROCEDURE tavro_fis.pkg_inconsistencia_contabil__grava_inconsistencia()
LANGUAGE sql AS $$
  INSERT INTO tavro_fis.inconsistencia_contabilizacao
         (codigo_empresa, data, chave, especie, documento, descricao_erro, id_sessao)
  SELECT tavro.pkg_tavro__get_empresa(), (e->>'data')::timestamp(0), e->>'chave', e->>'especie',
         e->>'documento', e->>'descricao', tavro_fis.pkg_inconsistencia_contabil__sessao()
    FROM jsonb_array_elements(COALESCE(NULLIF(current_setting('tavro_fis.inconsistencias', true), ''),
                                       '[]')::jsonb) e;
$$;

CREATE PROCEDURE tavro_fis.pkg_inconsistencia_contabil__zera_inconsistencia()
LANGUAGE sql AS $$
  SELECT set_config('tavro_fis.inconsistencias', '[]', false);
$$;
