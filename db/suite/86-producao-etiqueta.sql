-- What the production steps of a box label read and write: box numbering,
-- production orders and their items, lots, product languages, store
-- parameters, the box's stock row and its dependants (stock account,
-- internal labels, automatic production, slaughter lots, shelves, second
-- copies, the slaughter register) and the package state around a cancelled
-- box's deletion.

CREATE SEQUENCE IF NOT EXISTS tavro_pcp.sq_lote_entrada_lote_abate;
CREATE SEQUENCE IF NOT EXISTS tavro_pcp.sq_producao_automatica;
CREATE SEQUENCE IF NOT EXISTS tavro_pcp.sq_conta_corrente_lote;
CREATE SEQUENCE IF NOT EXISTS tavro_pcp.sq_segunda_via;

ALTER TABLE tavro_pcp.linha_producao
  ADD COLUMN IF NOT EXISTS codigo_fabrica varchar(10);

ALTER TABLE tavro_pcp.parametro_numero_etiqueta
  ADD COLUMN IF NOT EXISTS imprime_empresa smallint DEFAULT 0;

ALTER TABLE tavro_ven.produto
  ADD COLUMN IF NOT EXISTS codigo_almoxarifado integer;
ALTER TABLE tavro_mat.material
  ADD COLUMN IF NOT EXISTS codigo_almoxarifado integer;

-- Production orders, their items and lots.
CREATE TABLE IF NOT EXISTS tavro_pcp.tabela_pcp (
  id_tabela_pcp  bigint PRIMARY KEY
);
ALTER TABLE tavro_pcp.tabela_pcp
  ADD COLUMN IF NOT EXISTS codigo_empresa     integer,
  ADD COLUMN IF NOT EXISTS data_programacao   timestamp(0),
  -- what the production control says of the order ("Iniciada" once started)
  ADD COLUMN IF NOT EXISTS situacao_historico varchar(30);

CREATE TABLE IF NOT EXISTS tavro_pcp.item_tabela_pcp (
  id_item_tabela_pcp  bigint PRIMARY KEY
);
ALTER TABLE tavro_pcp.item_tabela_pcp
  ADD COLUMN IF NOT EXISTS id_tabela_pcp        bigint,
  ADD COLUMN IF NOT EXISTS sequencial_produto   bigint,
  ADD COLUMN IF NOT EXISTS situacao             char(1),
  ADD COLUMN IF NOT EXISTS quantidade_produzida numeric(12,3) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS quantidade_produzir  numeric(12,3),
  ADD COLUMN IF NOT EXISTS tolerancia           numeric(12,3);
CREATE INDEX IF NOT EXISTS item_tabela_pcp_tabela ON tavro_pcp.item_tabela_pcp (id_tabela_pcp);

CREATE TABLE IF NOT EXISTS tavro_pcp.parametro_lote (
  id_parametro_lote  bigint PRIMARY KEY
);
ALTER TABLE tavro_pcp.parametro_lote
  ADD COLUMN IF NOT EXISTS numero_lote bigint;
CREATE INDEX IF NOT EXISTS parametro_lote_numero ON tavro_pcp.parametro_lote (numero_lote);

-- A product's label texts per language.
CREATE TABLE IF NOT EXISTS tavro_ven.produto_pcp (
  sequencial_produto  bigint NOT NULL,
  id_idioma           integer NOT NULL,
  descricao           varchar(120),
  PRIMARY KEY (sequencial_produto, id_idioma)
);

-- How many days ahead a production date may be.
CREATE TABLE IF NOT EXISTS tavro_mat.parametro_materiais (
  codigo_empresa  integer PRIMARY KEY
);
ALTER TABLE tavro_mat.parametro_materiais
  ADD COLUMN IF NOT EXISTS dias_futuros_estoque integer;

CREATE OR REPLACE FUNCTION tavro_pcp.pkg_historico_horas_tabela_pcp__situacao_tabela_pcp(p_id_tabela_pcp numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
  SELECT COALESCE(situacao_historico, 'Não Iniciada')
    FROM tavro_pcp.tabela_pcp WHERE id_tabela_pcp = p_id_tabela_pcp
$$;

-- The box's stock row: the columns of the production steps beyond the box
-- record's own.
ALTER TABLE tavro_pcp.lote_entrada
  ADD COLUMN IF NOT EXISTS tipo_movimento            numeric,
  ADD COLUMN IF NOT EXISTS especie_movimento         varchar(10),
  ADD COLUMN IF NOT EXISTS id_parametro_lote         bigint,
  ADD COLUMN IF NOT EXISTS tipo_embalagem            numeric,
  ADD COLUMN IF NOT EXISTS reimpressao               integer,
  ADD COLUMN IF NOT EXISTS producao                  integer,
  ADD COLUMN IF NOT EXISTS reprocessamento           integer,
  ADD COLUMN IF NOT EXISTS id_tabela_pcp             bigint,
  ADD COLUMN IF NOT EXISTS id_item_tabela_pcp        bigint,
  ADD COLUMN IF NOT EXISTS id_lote_anterior          bigint,
  ADD COLUMN IF NOT EXISTS data_congelamento         timestamp(0),
  ADD COLUMN IF NOT EXISTS sexo                      varchar(1),
  ADD COLUMN IF NOT EXISTS id_local_producao         bigint,
  ADD COLUMN IF NOT EXISTS id_linha_producao         bigint,
  ADD COLUMN IF NOT EXISTS id_ordem_venda            bigint,
  ADD COLUMN IF NOT EXISTS sequencial_pedido         bigint,
  ADD COLUMN IF NOT EXISTS nome_terminal             varchar(60),
  ADD COLUMN IF NOT EXISTS peso_padrao_real          numeric,
  ADD COLUMN IF NOT EXISTS id_processo               bigint,
  ADD COLUMN IF NOT EXISTS agruparprocesso           varchar(10),
  ADD COLUMN IF NOT EXISTS utiliza_processo_producao smallint,
  ADD COLUMN IF NOT EXISTS qtde_vara                 numeric,
  ADD COLUMN IF NOT EXISTS id_recipiente_industrial  bigint,
  ADD COLUMN IF NOT EXISTS tara_total_vara           numeric(12,3),
  ADD COLUMN IF NOT EXISTS peso_recipiente           numeric(12,3),
  ADD COLUMN IF NOT EXISTS id_recepcao_origem        bigint,
  ADD COLUMN IF NOT EXISTS id_rastreio_origem        bigint,
  ADD COLUMN IF NOT EXISTS segunda_via               smallint DEFAULT 0;
CREATE INDEX IF NOT EXISTS lote_entrada_numero_caixa ON tavro_pcp.lote_entrada (numero_caixa);
CREATE INDEX IF NOT EXISTS lote_entrada_tabela_pcp ON tavro_pcp.lote_entrada (id_tabela_pcp, id_item_tabela_pcp);

-- Stock account of boxes. incluir takes one key from sq_conta_corrente_lote
-- per call, so its caller can tell the row it entered.
CREATE TABLE IF NOT EXISTS tavro_pcp.conta_corrente_lote (
  id_conta_corrente_lote  bigint PRIMARY KEY DEFAULT nextval('tavro_pcp.sq_conta_corrente_lote'),
  id_lote_entrada         bigint,
  sequencial_produto      bigint,
  codigo_almoxarifado     integer,
  numero_caixa            bigint,
  data_producao           timestamp(0),
  peso                    numeric(12,3),
  id_lote_entrada_origem  bigint,
  tipo_movimento          numeric,
  especie_movimento       varchar(10),
  entrada_saida           char(1),
  data_criacao            timestamp(0) NOT NULL DEFAULT LOCALTIMESTAMP(0)
);
CREATE INDEX IF NOT EXISTS conta_corrente_lote_caixa ON tavro_pcp.conta_corrente_lote (id_lote_entrada);

CREATE OR REPLACE PROCEDURE tavro_pcp.pkg_conta_corrente_lote__incluir(
  p_id_lote_entrada numeric, p2 numeric, p3 numeric, p4 numeric, p5 numeric, p6 numeric,
  p_sequencial_produto numeric, p_codigo_almoxarifado numeric, p_numero_caixa numeric,
  p_data_producao timestamp, p_peso numeric, p_id_lote_entrada_origem numeric,
  p_tipo_movimento numeric, p_especie_movimento varchar, p15 numeric, p_entrada_saida varchar,
  p17 numeric)
LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO tavro_pcp.conta_corrente_lote (id_lote_entrada, sequencial_produto, codigo_almoxarifado,
    numero_caixa, data_producao, peso, id_lote_entrada_origem, tipo_movimento, especie_movimento,
    entrada_saida)
  VALUES (p_id_lote_entrada, p_sequencial_produto, p_codigo_almoxarifado, p_numero_caixa,
    p_data_producao, p_peso, p_id_lote_entrada_origem, p_tipo_movimento, p_especie_movimento,
    p_entrada_saida);
END;
$$;

-- Internal labels linked to the box they went into.
CREATE TABLE IF NOT EXISTS tavro_pcp.etiqueta_interna (
  id_etiqueta_interna  bigint PRIMARY KEY
);
ALTER TABLE tavro_pcp.etiqueta_interna
  ADD COLUMN IF NOT EXISTS id_lote_entrada bigint;

CREATE TABLE IF NOT EXISTS tavro_pcp.producao_automatica (
  id_producao_automatica  bigint PRIMARY KEY,
  id_linha_producao       bigint,
  id_pre_etiqueta         numeric,
  id_lote_entrada         bigint,
  data_producao           timestamp(0),
  data_criacao            timestamp(0),
  usuario_criacao         varchar(60),
  string_plc              varchar(200),
  mensagem_erro           varchar(400),
  id_tabela_pcp           bigint,
  origem_automatica       smallint
);

-- Pieces of a box per slaughter lot.
CREATE TABLE IF NOT EXISTS tavro_pcp.lote_entrada_lote_abate (
  id_lote_entrada_lote_abate  bigint PRIMARY KEY,
  id_lote_entrada             bigint NOT NULL,
  id_lote_abate               bigint NOT NULL,
  quantidade_peca             numeric(12,3) NOT NULL DEFAULT 0,
  UNIQUE (id_lote_entrada, id_lote_abate)
);

-- Shelves ("P" product shelves have a product, loose ones none) and slots.
CREATE TABLE IF NOT EXISTS tavro_pcp.prateleira (
  id_prateleira       bigint PRIMARY KEY,
  numero_prateleira   integer NOT NULL,
  corredor            integer,
  sequencial_produto  bigint
);
CREATE TABLE IF NOT EXISTS tavro_pcp.item_prateleira (
  id_item_prateleira  bigint PRIMARY KEY,
  id_prateleira       bigint NOT NULL REFERENCES tavro_pcp.prateleira,
  ordem               integer NOT NULL,
  id_lote_entrada     bigint
);
CREATE INDEX IF NOT EXISTS item_prateleira_prateleira ON tavro_pcp.item_prateleira (id_prateleira, ordem);
CREATE INDEX IF NOT EXISTS item_prateleira_lote ON tavro_pcp.item_prateleira (id_lote_entrada);

CREATE TABLE IF NOT EXISTS tavro_pcp.segunda_via (
  id_segunda_via         bigint PRIMARY KEY DEFAULT nextval('tavro_pcp.sq_segunda_via'),
  id_lote_entrada        bigint,
  id_motivo_segunda_via  bigint,
  estacao                varchar(60),
  data_criacao           timestamp(0) NOT NULL DEFAULT LOCALTIMESTAMP(0)
);

-- Carcasses registered at slaughter, by badge.
CREATE TABLE IF NOT EXISTS tavro_pec.registro_abate (
  id_registro_abate    bigint PRIMARY KEY,
  cracha               varchar(20),
  data_abate           timestamp(0),
  codigo_empresa       integer,
  imprimiu             smallint,
  segunda_via          smallint,
  usuario_segunda_via  varchar(60)
);

-- The package state around a cancelled box's deletion: a stock row deleted
-- while v_cancelando_impressao is 1 leaves the reason it was not printed.
CREATE TABLE IF NOT EXISTS tavro_pcp.lote_entrada_nao_impresso (
  id_lote_entrada  bigint,
  numero_caixa     bigint,
  motivo           varchar(4000),
  data_criacao     timestamp(0) NOT NULL DEFAULT LOCALTIMESTAMP(0)
);
CREATE OR REPLACE FUNCTION tavro_pcp.lote_entrada_cancela_impressao() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF COALESCE(current_setting('pkg_lote_entrada.v_cancelando_impressao', true), '0') = '1' THEN
    INSERT INTO tavro_pcp.lote_entrada_nao_impresso (id_lote_entrada, numero_caixa, motivo)
    VALUES (OLD.id_lote_entrada, OLD.numero_caixa,
            current_setting('pkg_lote_entrada.v_motivo_nao_impressao', true));
  END IF;
  RETURN OLD;
END;
$$;
DROP TRIGGER IF EXISTS lote_entrada_cancela_impressao ON tavro_pcp.lote_entrada;
CREATE TRIGGER lote_entrada_cancela_impressao AFTER DELETE ON tavro_pcp.lote_entrada
  FOR EACH ROW EXECUTE FUNCTION tavro_pcp.lote_entrada_cancela_impressao();
