-- Session rows the host leaves for the library. Each backend sees only its
-- own rows (the suite's table is private to the session), so one terminal
-- never reads another's connection parameters.
CREATE TABLE tavro.tavro_session_data (
  sessao   integer      NOT NULL DEFAULT pg_backend_pid(),
  name     varchar(100) NOT NULL,
  c_value  varchar(4000),
  n_value  numeric,
  d_value  timestamp(0)
);
CREATE INDEX tavro_session_data_ix ON tavro.tavro_session_data (sessao, name);
CREATE VIEW tavro.tavro_session AS
  SELECT name, c_value, n_value, d_value
    FROM tavro.tavro_session_data
   WHERE sessao = pg_backend_pid();
CREATE FUNCTION tavro.tavro_session_ins() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO tavro.tavro_session_data (sessao, name, c_value, n_value, d_value)
  VALUES (pg_backend_pid(), NEW.name, NEW.c_value, NEW.n_value, NEW.d_value);
  RETURN NEW;
END $$;
CREATE TRIGGER tavro_session_ins INSTEAD OF INSERT ON tavro.tavro_session
  FOR EACH ROW EXECUTE FUNCTION tavro.tavro_session_ins();
CREATE FUNCTION tavro.tavro_session_del() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  DELETE FROM tavro.tavro_session_data WHERE sessao = pg_backend_pid() AND name = OLD.name;
  RETURN OLD;
END $$;
CREATE TRIGGER tavro_session_del INSTEAD OF DELETE ON tavro.tavro_session
  FOR EACH ROW EXECUTE FUNCTION tavro.tavro_session_del();

-- The suite's configuration: one row, one column per setting.
CREATE TABLE tavro.config_tavro (
  id                   smallint PRIMARY KEY DEFAULT 1 CHECK (id = 1),
  nome_sistema         varchar(60) DEFAULT 'TAVRO',
  versao               varchar(20),
  gerar_estoque_abate  char(1),
  ctb_online           char(1) DEFAULT 'N'
);

-- Key lists that pass sets of values into statements. Each session sees
-- and empties only its own rows, so two terminals filling the same key do
-- not clobber each other.
CREATE TABLE tavro.clausula_in_sessao (
  pid       integer NOT NULL DEFAULT pg_backend_pid(),
  chave     integer NOT NULL,
  numero    numeric,
  data      timestamp(0),
  caracter  varchar(4000)
);
CREATE INDEX clausula_in_sessao_chave ON tavro.clausula_in_sessao (pid, chave);
CREATE VIEW tavro.clausula_in AS
  SELECT chave, numero, data, caracter
    FROM tavro.clausula_in_sessao
   WHERE pid = pg_backend_pid();

CREATE SEQUENCE tavro.sq_log_leitura_etiqueta;
CREATE TABLE tavro.log_leitura_etiqueta (
  id_log_leitura_etiqueta bigint PRIMARY KEY,
  usuario   varchar(60),
  data      timestamp(0),
  terminal  varchar(60),
  codbar    varchar(4000),
  chave     varchar(200),
  processo  varchar(20)
);

-- Users' rights per program (read into the session by set_programa).
CREATE TABLE tavro.direito_usuario (
  usuario    varchar(60) NOT NULL,
  programa   varchar(60) NOT NULL,
  no_insert  smallint NOT NULL DEFAULT 0,
  no_update  smallint NOT NULL DEFAULT 0,
  no_delete  smallint NOT NULL DEFAULT 0,
  PRIMARY KEY (usuario, programa)
);

-- Error texts for the user: a known message maps to its text.
CREATE TABLE tavro.mensagem_erro (
  padrao    varchar(400) PRIMARY KEY,
  mensagem  varchar(4000) NOT NULL
);

-- Package TAVRO.PKG_TAVRO: its state lives in session settings.
CREATE FUNCTION tavro.pkg_tavro__get_empresa() RETURNS integer LANGUAGE sql STABLE AS $$
  SELECT NULLIF(current_setting('tavro.empresa', true), '')::integer
$$;
CREATE PROCEDURE tavro.pkg_tavro__set_empresa(p_empresa numeric) LANGUAGE sql AS $$
  SELECT set_config('tavro.empresa', p_empresa::integer::text, false)
$$;
CREATE FUNCTION tavro.pkg_tavro__get_programa() RETURNS varchar LANGUAGE sql STABLE AS $$
  SELECT NULLIF(current_setting('tavro.programa', true), '')
$$;
CREATE PROCEDURE tavro.pkg_tavro__set_programa(p_programa varchar) LANGUAGE sql AS $$
  SELECT set_config('tavro.programa', p_programa, false)
$$;
CREATE FUNCTION tavro.pkg_tavro__direito(p_coluna text) RETURNS smallint LANGUAGE plpgsql STABLE AS $$
DECLARE v smallint;
BEGIN
  EXECUTE format('SELECT %I FROM tavro.direito_usuario WHERE upper(usuario) = upper(session_user) AND programa = $1',
                 p_coluna)
     INTO v USING tavro.pkg_tavro__get_programa();
  RETURN v;
END $$;
CREATE FUNCTION tavro.pkg_tavro__get_no_insert() RETURNS smallint LANGUAGE sql STABLE AS $$
  SELECT tavro.pkg_tavro__direito('no_insert') $$;
CREATE FUNCTION tavro.pkg_tavro__get_no_update() RETURNS smallint LANGUAGE sql STABLE AS $$
  SELECT tavro.pkg_tavro__direito('no_update') $$;
CREATE FUNCTION tavro.pkg_tavro__get_no_delete() RETURNS smallint LANGUAGE sql STABLE AS $$
  SELECT tavro.pkg_tavro__direito('no_delete') $$;

-- The session's language and number formats.
CREATE PROCEDURE tavro.set_nls_parameters() LANGUAGE sql AS $$
  SELECT set_config('DateStyle', 'ISO, DMY', false);
  SELECT set_config('lc_numeric', 'C', false);
$$;

-- The user's text for a database message: the first known pattern that the
-- message contains, else the message itself.
CREATE FUNCTION tavro.pkg_erro__mensagem_erro(p_mensagem varchar) RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT COALESCE(
    (SELECT m.mensagem FROM tavro.mensagem_erro m
      WHERE strpos(p_mensagem, m.padrao) > 0
      ORDER BY length(m.padrao) DESC LIMIT 1),
    p_mensagem)
$$;
