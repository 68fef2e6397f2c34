-- Scale models of our own: each row is a preset of how an indicator is
-- asked for a weight, how its frames are cut and read, and what its status
-- says. A terminal's scale item names one in balanca_modelo; without one it
-- keeps the generic reading or the fixed models of its row.
CREATE SCHEMA IF NOT EXISTS tavro_doca;
GRANT USAGE ON SCHEMA tavro_doca TO tavro_user;

CREATE TABLE tavro_doca.modelo_balanca (
  codigo             varchar(30) PRIMARY KEY,
  descricao          varchar(80) NOT NULL,
  ordem              integer NOT NULL DEFAULT 0,
  -- the request that asks for one weight; NULL: the scale sends by itself
  comando            bytea,
  intervalo_ms       integer NOT NULL DEFAULT 200 CHECK (intervalo_ms > 0),
  -- a reading older than this is not the scale's weight
  validade_ms        integer NOT NULL DEFAULT 1000 CHECK (validade_ms > 0),
  -- serial framing
  bits_segundos      integer NOT NULL DEFAULT 9600,
  bits_dados         integer NOT NULL DEFAULT 8 CHECK (bits_dados IN (7, 8)),
  paridade           char(1) NOT NULL DEFAULT 'N' CHECK (paridade IN ('N', 'E', 'O')),
  bits_parada        numeric(2,1) NOT NULL DEFAULT 1,
  -- a frame is what comes between inicio and fim; without fim, what came
  -- before a silence of silencio_ms
  inicio             bytea,
  fim                bytea,
  silencio_ms        integer,
  tamanho_quadro     integer,
  -- the weight: at a 0-based position and length (0: to the end) of the
  -- frame's content, or the text between peso_apos and peso_antes
  peso_posicao       integer,
  peso_tamanho       integer,
  peso_apos          varchar(20),
  peso_antes         varchar(20),
  -- implied decimals of digits sent alone; NULL: as sent (point or comma)
  numero_decimais    integer,
  -- a status byte whose bits 0 to 2 place the decimal point
  decimal_posicao    integer,
  -- the status by fixed texts in the status field ('|' between texts)
  status_posicao     integer,
  status_tamanho     integer,
  texto_estavel      varchar(20),
  textos_instavel    varchar(60),
  textos_negativo    varchar(60),
  textos_sobrecarga  varchar(60),
  textos_erro        varchar(60),
  -- a frame beginning with marca_status carries a status byte, no weight
  marca_status       varchar(10),
  -- the status by bits of one byte
  bits_posicao       integer,
  bit_movimento      integer,
  bit_negativo       integer,
  bit_sobrecarga     integer,
  bit_zero           integer,
  -- the scale's own tare
  tara_posicao       integer,
  tara_tamanho       integer,
  CHECK (comando IS NULL OR length(comando) > 0),
  CHECK (inicio IS NOT NULL OR fim IS NOT NULL OR silencio_ms > 0)
);
GRANT SELECT ON tavro_doca.modelo_balanca TO tavro_user;

-- The model a terminal's scale item uses.
CREATE TABLE tavro_doca.balanca_modelo (
  id_parametro_balanca_item  bigint PRIMARY KEY
                             REFERENCES tavro_pcp.parametro_balanca_item ON DELETE CASCADE,
  codigo_modelo              varchar(30) NOT NULL REFERENCES tavro_doca.modelo_balanca
);
GRANT ALL ON tavro_doca.balanca_modelo TO tavro_user;

-- The makers' published facts (manuals and open drivers' documentation).
INSERT INTO tavro_doca.modelo_balanca (codigo, descricao, ordem, comando, intervalo_ms, validade_ms,
    bits_dados, paridade, inicio, fim, tamanho_quadro, peso_posicao, peso_tamanho, peso_apos, peso_antes,
    numero_decimais, decimal_posicao, status_posicao, status_tamanho, texto_estavel, textos_instavel,
    textos_negativo, textos_sobrecarga, textos_erro, marca_status, bits_posicao, bit_movimento,
    bit_negativo, bit_sobrecarga, bit_zero, tara_posicao, tara_tamanho) VALUES
  -- ENQ; STX + 5 digits (grams) + ETX; the digits are IIIII, NNNNN or SSSSS
  -- while moving, negative or overloaded.
  ('TOLEDO_PRIX', 'Toledo Prix (ENQ)', 1, '\x05', 200, 1000, 8, 'N', '\x02', '\x03', 5, 0, 5, NULL, NULL,
   3, NULL, 0, 0, NULL, 'IIIII', 'NNNNN', 'SSSSS', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- Continuous: STX, status words A B C, 6 weight digits, 6 tare digits,
  -- CR, optional checksum. A bits 0-2: decimal point. B: bit 0 net, 1
  -- negative, 2 out of range, 3 motion, 4 kg, 6 not zeroed since power-up
  -- (Toledo's manual; other indicators call bit 6 always 0): bits 3 and 6
  -- both keep a weight from being offered.
  ('TOLEDO_P03', 'Toledo P03 contínuo (9091/8530/8540)', 2, NULL, 200, 1000, 7, 'E', '\x02', '\x0d', 15, 3, 6,
   NULL, NULL, NULL, 0, 0, 0, NULL, NULL, NULL, NULL, NULL, NULL, 1, 72, 2, 4, NULL, 9, 6),
  -- "W"; STX + weight with its point (+ "N" when net) + CR, or STX "?"
  -- status CR: bit 0 motion, 1 over capacity, 2 under zero, 4 centre of zero.
  ('TOLEDO_8217', 'Toledo 8217', 3, 'W', 200, 1000, 7, 'E', '\x02', '\x0d', NULL, 0, 0, NULL, NULL,
   NULL, NULL, 0, 0, NULL, NULL, NULL, NULL, NULL, '?', 1, 1, 4, 2, 16, NULL, NULL),
  -- ENQ; STX + 6 characters (digits in grams, or the weight with its
  -- separator) + ETX; I moving, N negative, S overload.
  ('FILIZOLA', 'Filizola', 4, '\x05', 200, 1000, 8, 'N', '\x02', '\x03', 6, 0, 0, NULL, NULL,
   3, NULL, 0, 0, NULL, 'I', 'N', 'S', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- ENQ; "PESO: 5,10kg" with "*" when stable, dashes when overloaded, CR LF.
  ('URANO', 'Urano', 5, '\x05', 200, 1000, 8, 'N', NULL, '\x0d0a', NULL, NULL, NULL, 'PESO:', 'kg',
   NULL, NULL, 0, 0, '*', NULL, NULL, '-----', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- ENQ; STX + sign and weight with its point (7) + E stable, I moving,
  -- S overload + ETX.
  ('ALFA', 'Alfa Instrumentos', 6, '\x05', 200, 1000, 8, 'N', '\x02', '\x03', 8, 0, 7, NULL, NULL,
   NULL, NULL, 7, 1, 'E', NULL, NULL, 'S', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- Continuous: STX + E stable, I moving, N negative, S overload + 6
  -- digits in tens of grams + ETX.
  ('DIGITRON', 'Digitron contínuo', 7, NULL, 200, 1000, 8, 'N', '\x02', '\x03', 7, 1, 6, NULL, NULL,
   2, NULL, 0, 1, 'E', NULL, 'N', 'S', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  -- "SI" CR LF (send immediately; never T or Z, which tare and zero);
  -- "S S      12.345 kg": S stable, D dynamic, + overload, - underload;
  -- ES, ET, EL errors, S I not executable.
  ('MT_SICS', 'Mettler Toledo MT-SICS', 8, '\x53490d0a', 200, 1000, 8, 'N', NULL, '\x0d0a', NULL, 3, 0,
   NULL, NULL, NULL, NULL, 0, 3, 'S S', 'S D', 'S -', 'S +', 'ES|ET|EL|S I', NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL);
