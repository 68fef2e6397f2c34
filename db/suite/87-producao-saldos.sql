-- What the production checks of a box label count: the pieces that entered
-- a production order (deboning weighings, slaughtered carcasses) against the
-- boxes it produced, the products' groups, families and raw materials, the
-- traced receptions a box is produced from, and the raw-material returns of
-- a deboning order.

-- Products: their group, the kind of piece a weighing is, the unit.
ALTER TABLE tavro_ven.produto
  ADD COLUMN IF NOT EXISTS id_grupo              bigint,
  ADD COLUMN IF NOT EXISTS tipo_peca             varchar(10),
  ADD COLUMN IF NOT EXISTS codigo_unidade_medida varchar(6);

CREATE TABLE IF NOT EXISTS tavro_pcp.familia (
  id_familia  bigint PRIMARY KEY,
  descricao   varchar(60)
);
CREATE TABLE IF NOT EXISTS tavro_pcp.grupo (
  id_grupo    bigint PRIMARY KEY,
  descricao   varchar(60),
  id_familia  bigint REFERENCES tavro_pcp.familia
);
-- The raw materials a family is produced from (the yield parameter).
CREATE TABLE IF NOT EXISTS tavro_pcp.familia_materia_prima (
  id_familia       bigint NOT NULL REFERENCES tavro_pcp.familia,
  codigo_material  integer NOT NULL,
  PRIMARY KEY (id_familia, codigo_material)
);
-- Groups whose boxes also use up a product's pieces.
CREATE TABLE IF NOT EXISTS tavro_pcp.familia_composicao_produto (
  sequencial_produto  bigint NOT NULL,
  id_grupo            bigint NOT NULL,
  PRIMARY KEY (sequencial_produto, id_grupo)
);
-- Weighed products that are raw material of a group.
CREATE TABLE IF NOT EXISTS tavro_pcp.grupo_materia_prima (
  id_grupo            bigint NOT NULL,
  sequencial_produto  bigint NOT NULL,
  PRIMARY KEY (id_grupo, sequencial_produto)
);

-- Production orders: their line (tipo_processo 'D' deboning, 'M' slaughter)
-- and the traceability factor of an item (pieces per box).
ALTER TABLE tavro_pcp.linha_producao
  ADD COLUMN IF NOT EXISTS tipo_processo char(1);
ALTER TABLE tavro_pcp.tabela_pcp
  ADD COLUMN IF NOT EXISTS id_linha_producao bigint;
ALTER TABLE tavro_pcp.item_tabela_pcp
  ADD COLUMN IF NOT EXISTS fator_rastreabilidade_desossa numeric(12,4),
  ADD COLUMN IF NOT EXISTS id_ordem_venda                bigint;
CREATE TABLE IF NOT EXISTS tavro_pcp.ordem_producao (
  id_ordem_producao  bigint PRIMARY KEY,
  id_tabela_pcp      bigint NOT NULL
);
CREATE INDEX IF NOT EXISTS ordem_producao_tabela ON tavro_pcp.ordem_producao (id_tabela_pcp);

-- Deboning: what was weighed into an order, and the raw material returned
-- to stock from it.
CREATE TABLE IF NOT EXISTS tavro_pec.pesagem_desossa (
  id_pesagem_desossa  bigint PRIMARY KEY,
  id_ordem_producao   bigint NOT NULL,
  sequencial_produto  bigint NOT NULL,
  peso                numeric(12,3)
);
CREATE INDEX IF NOT EXISTS pesagem_desossa_ordem ON tavro_pec.pesagem_desossa (id_ordem_producao);
CREATE TABLE IF NOT EXISTS tavro_pec.entrada_desossa_retorno (
  id_entrada_desossa_retorno  bigint PRIMARY KEY,
  id_ordem_producao           bigint NOT NULL,
  peso_retorno                numeric(12,3)
);
CREATE INDEX IF NOT EXISTS entrada_desossa_retorno_ordem
  ON tavro_pec.entrada_desossa_retorno (id_ordem_producao);
-- The kind of piece a returned product is weighed in as, per parameter set.
ALTER TABLE tavro_pcp.parametros
  ADD COLUMN IF NOT EXISTS id_parametros bigint UNIQUE;
CREATE TABLE IF NOT EXISTS tavro_pcp.parametros_produto_retorno (
  id_parametros       bigint NOT NULL,
  sequencial_produto  bigint NOT NULL,
  tipo_peca_retorno   varchar(10),
  PRIMARY KEY (id_parametros, sequencial_produto)
);

-- Slaughter: cattle purchase orders, their lots and weighed carcasses, the
-- destination markets of sales orders.
CREATE TABLE IF NOT EXISTS tavro_pec.ordem_compra_gado (
  id_ordem_compra_gado  bigint PRIMARY KEY,
  codigo_empresa        integer,
  data_abate            timestamp(0)
);
CREATE TABLE IF NOT EXISTS tavro_pec.lote_abate (
  id_lote_abate         bigint PRIMARY KEY,
  id_ordem_compra_gado  bigint
);
CREATE TABLE IF NOT EXISTS tavro_pec.carcaca_pesagem (
  id_carcaca_pesagem       bigint PRIMARY KEY,
  id_lote_abate            bigint NOT NULL,
  carcaca                  integer NOT NULL,
  resultado_classificacao  varchar(3)
);
CREATE INDEX IF NOT EXISTS carcaca_pesagem_lote ON tavro_pec.carcaca_pesagem (id_lote_abate, carcaca);
ALTER TABLE tavro_pec.registro_abate
  ADD COLUMN IF NOT EXISTS id_lote_abate bigint,
  ADD COLUMN IF NOT EXISTS carcaca       integer;
CREATE TABLE IF NOT EXISTS tavro_pec.destino_abate (
  id_destino_abate        bigint PRIMARY KEY,
  descricao               varchar(60),
  modelo_rastreabilidade  char(1),
  mercado_interno         smallint DEFAULT 0,
  tipo_destino            char(1)
);
CREATE TABLE IF NOT EXISTS tavro_ven.ordem_venda (
  id_ordem_venda    bigint PRIMARY KEY,
  id_destino_abate  bigint
);

-- Traced reception items: what a reception brought in that production then
-- uses up. A stock row with id_item_recepcao_produto was received; one with
-- an order and no reception item was produced from it.
CREATE TABLE IF NOT EXISTS tavro_pcp.recepcao_item_rastreado (
  id_recepcao_item_rastreado  bigint PRIMARY KEY,
  id_recepcao_produto         bigint NOT NULL,
  sequencial_produto          bigint NOT NULL,
  ignorar_recepcao            smallint DEFAULT 0,
  codigo_sif                  integer,
  tipo_documento              varchar(10),
  documento                   varchar(30),
  data_producao               timestamp(0),
  data_validade               timestamp(0),
  lote                        varchar(30)
);
ALTER TABLE tavro_pcp.lote_entrada
  ADD COLUMN IF NOT EXISTS id_item_recepcao_produto bigint;
CREATE INDEX IF NOT EXISTS lote_entrada_rastreio_origem ON tavro_pcp.lote_entrada (id_rastreio_origem);
