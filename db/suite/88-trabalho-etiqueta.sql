-- Every label sent to a printer, and how it ended: 'E' sent and not yet
-- confirmed, 'I' printed, 'F' failed (motivo says why). A failed label stays
-- listed until it is reprinted; its reprint is a job of its own that points
-- back at it (id_trabalho_origem), and the failed one points at its reprint
-- (id_trabalho_reimpressao), which takes it off the list.
CREATE SCHEMA IF NOT EXISTS tavro_doca;
GRANT USAGE ON SCHEMA tavro_doca TO tavro_user;

CREATE TABLE IF NOT EXISTS tavro_doca.trabalho_etiqueta (
  id_trabalho_etiqueta     bigserial PRIMARY KEY,
  -- 'I' a box (item) label, 'P' a pallet label, 'O' any other label
  tipo                     char(1) NOT NULL CHECK (tipo IN ('I', 'P', 'O')),
  -- how the bytes went: 'T' a label text, 'A' a print file to a port,
  -- 'S' a print file into a print queue
  forma_envio              char(1) NOT NULL DEFAULT 'T' CHECK (forma_envio IN ('T', 'A', 'S')),
  dados                    bytea NOT NULL,
  porta                    varchar(255) NOT NULL,
  id_lote_entrada          bigint,
  id_item_lote_devolucao   bigint,
  id_pallet                bigint,
  id_lote_devolucao        bigint,
  numero_caixa             varchar(60),
  id_layout_exp            numeric,
  estacao                  varchar(100) NOT NULL,
  usuario                  varchar(100) NOT NULL DEFAULT session_user,
  data_envio               timestamp(3) NOT NULL DEFAULT LOCALTIMESTAMP(3),
  data_fim                 timestamp(3),
  estado                   char(1) NOT NULL DEFAULT 'E' CHECK (estado IN ('E', 'I', 'F')),
  motivo                   varchar(1000),
  -- what said it printed: 'IMPRESSORA' (the printer's status), 'FILA' (the
  -- print queue's job), 'PORTA' (written to the end: the port cannot say more)
  confirmacao              varchar(20),
  id_trabalho_origem       bigint REFERENCES tavro_doca.trabalho_etiqueta,
  id_trabalho_reimpressao  bigint REFERENCES tavro_doca.trabalho_etiqueta,
  CHECK (estado <> 'F' OR motivo IS NOT NULL)
);
-- The lists of labels not printed, a terminal's and a lot's: only the rows
-- that are not printed and not reprinted, a few among many.
CREATE INDEX IF NOT EXISTS trabalho_etiqueta_pendente_estacao
  ON tavro_doca.trabalho_etiqueta (estacao)
  WHERE estado <> 'I' AND id_trabalho_reimpressao IS NULL;
CREATE INDEX IF NOT EXISTS trabalho_etiqueta_pendente_lote
  ON tavro_doca.trabalho_etiqueta (id_lote_devolucao)
  WHERE estado <> 'I' AND id_trabalho_reimpressao IS NULL;
CREATE INDEX IF NOT EXISTS trabalho_etiqueta_item
  ON tavro_doca.trabalho_etiqueta (id_item_lote_devolucao);
-- A terminal's newest jobs (the label a preview draws is looked up there).
CREATE INDEX IF NOT EXISTS trabalho_etiqueta_estacao_recentes
  ON tavro_doca.trabalho_etiqueta (estacao, id_trabalho_etiqueta);
GRANT ALL ON tavro_doca.trabalho_etiqueta TO tavro_user;
GRANT ALL ON SEQUENCE tavro_doca.trabalho_etiqueta_id_trabalho_etiqueta_seq TO tavro_user;

-- Per terminal: whether each label's barcodes are drawn and read back
-- before it is sent (off unless a row says so).
CREATE TABLE IF NOT EXISTS tavro_doca.configuracao_etiqueta_terminal (
  estacao              varchar(100) PRIMARY KEY,
  verifica_codigos     smallint NOT NULL DEFAULT 0 CHECK (verifica_codigos IN (0, 1))
);
GRANT ALL ON tavro_doca.configuracao_etiqueta_terminal TO tavro_user;
