-- Settings of our own (not the suite's): how GS1-128 readings map onto a
-- box. A company without a row uses the defaults below.
CREATE SCHEMA IF NOT EXISTS tavro_doca;
GRANT USAGE ON SCHEMA tavro_doca TO tavro_user;

CREATE TABLE IF NOT EXISTS tavro_doca.configuracao_gs1 (
  codigo_empresa   integer PRIMARY KEY,
  ativo            smallint NOT NULL DEFAULT 1 CHECK (ativo IN (0, 1)),
  -- the box number: '21' serial or '10' batch
  ai_numero_caixa  varchar(4) NOT NULL DEFAULT '21' CHECK (ai_numero_caixa IN ('21', '10')),
  -- the expiry: '17' or '15' (the other one when the reading lacks it)
  ai_validade      varchar(4) NOT NULL DEFAULT '17' CHECK (ai_validade IN ('17', '15')),
  -- the pieces: '37' or '30' (the other one when the reading lacks it)
  ai_pecas         varchar(4) NOT NULL DEFAULT '37' CHECK (ai_pecas IN ('37', '30'))
);
GRANT ALL ON tavro_doca.configuracao_gs1 TO tavro_user;
