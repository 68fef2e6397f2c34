-- Returns lots and what they read: occurrence bulletins and their items,
-- orders, customers, entry invoices, employees, carriers, vehicles, return
-- reasons, the lot items and pallets (tables only here).

-- The suite's configuration: stock control version read by the receiving.
ALTER TABLE tavro.config_tavro ADD COLUMN IF NOT EXISTS versao_controle_estoque integer DEFAULT 1;

-- Customers.
CREATE TABLE tavro_fin.cliente (
  codigo_cliente  integer PRIMARY KEY,
  razao_social    varchar(120),
  nome_fantazia   varchar(60),
  id_entidade     bigint
);

-- Employees (drivers, deliverers).
CREATE TABLE tavro_rh.funcionario (
  codigo_funcionario  integer PRIMARY KEY,
  nome                varchar(80) NOT NULL
);
CREATE INDEX funcionario_nome ON tavro_rh.funcionario (upper(nome));

-- Carriers.
CREATE SEQUENCE tavro_ven.sq_transportadora;
CREATE TABLE tavro_ven.transportadora (
  sequencial_transportadora  bigint PRIMARY KEY,
  razao_social               varchar(120) NOT NULL
);

-- Assets and vehicles.
CREATE TABLE tavro_fis.bem (
  id_bem     bigint PRIMARY KEY,
  descricao  varchar(120) NOT NULL
);
CREATE TABLE tavro_fro.equipamento (
  codigo_equipamento  integer PRIMARY KEY,
  id_bem              bigint REFERENCES tavro_fis.bem,
  modelo              varchar(60),
  numero_placa        varchar(10),
  ativo_inativo       char(1) NOT NULL DEFAULT 'A'
);
CREATE TABLE tavro_ven.parametro_equipamento (
  codigo_equipamento  integer PRIMARY KEY REFERENCES tavro_fro.equipamento,
  codigo_motorista    integer REFERENCES tavro_rh.funcionario
);
-- A vehicle's description: its asset's, else its model, with the plate.
CREATE FUNCTION tavro_fro.descricao_equipamento(p_codigo_equipamento numeric) RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT coalesce(b.descricao, e.modelo, 'Equipamento ' || e.codigo_equipamento)
         || coalesce(' - ' || e.numero_placa, '')
    FROM tavro_fro.equipamento e
    LEFT JOIN tavro_fis.bem b ON b.id_bem = e.id_bem
   WHERE e.codigo_equipamento = p_codigo_equipamento
$$;

-- Products, as far as the returns read them; the receiving adds its columns.
CREATE TABLE IF NOT EXISTS tavro_ven.produto (
  sequencial_produto  bigint PRIMARY KEY,
  codigo_produto      bigint,
  descricao           varchar(120)
);
ALTER TABLE tavro_ven.produto
  ADD COLUMN IF NOT EXISTS romaneio_composicao          smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS movimentacao_producao        char(1),
  ADD COLUMN IF NOT EXISTS forma_movimentacao           char(1),
  ADD COLUMN IF NOT EXISTS apuracao_quantidade_expedida smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tipo_classificacao           varchar(3);

-- Orders and their categories.
CREATE TABLE tavro_ven.categoria_pedido (
  sequencial_categoria_pedido  bigint PRIMARY KEY,
  descricao                    varchar(60) NOT NULL,
  refaturamento                smallint DEFAULT 0
);
CREATE TABLE tavro_ven.pedido (
  sequencial_pedido            bigint PRIMARY KEY,
  codigo_empresa               integer NOT NULL REFERENCES tavro_fis.empresa,
  codigo_cliente               integer REFERENCES tavro_fin.cliente,
  sequencial_categoria_pedido  bigint REFERENCES tavro_ven.categoria_pedido,
  data                         timestamp(0)
);
CREATE TABLE tavro_ven.item_pedido (
  sequencial_item_pedido  bigint PRIMARY KEY,
  sequencial_pedido       bigint NOT NULL REFERENCES tavro_ven.pedido,
  sequencial_produto      bigint NOT NULL REFERENCES tavro_ven.produto,
  quantidade              numeric(12,3),
  peso                    numeric(12,3)
);
CREATE INDEX item_pedido_pedido ON tavro_ven.item_pedido (sequencial_pedido);

-- Entry invoices; situacao 'F' is a closed invoice.
CREATE TABLE tavro_mat.nota_entrada (
  sequencial_nota_entrada  bigint PRIMARY KEY,
  codigo_empresa           integer REFERENCES tavro_fis.empresa,
  nota_entrada             bigint NOT NULL,
  especie                  varchar(5),
  serie                    varchar(5),
  data_entrada             timestamp(0),
  situacao                 char(1) NOT NULL DEFAULT 'A'
);
-- Materials and the invoice divergence routine the list may consult.
CREATE TABLE tavro_mat.material (
  codigo_material   integer PRIMARY KEY,
  descricao         varchar(120),
  aplicacao_direta  smallint NOT NULL DEFAULT 0
);
CREATE FUNCTION tavro_mat.pkg_nota_entrada__ppl_divergencia_nota(p_sequencial_nota_entrada numeric)
RETURNS TABLE (codigo_material integer, diferenca_peso numeric, diferenca_qtde numeric)
LANGUAGE sql STABLE AS $$
  SELECT NULL::integer, 0::numeric, 0::numeric WHERE false
$$;

-- Reasons for a return; quebra_peso 1 is a weight break (nothing to receive).
CREATE TABLE tavro_ven.motivo_devolucao_venda (
  codigo_motivo_devolucao_venda  integer PRIMARY KEY,
  descricao                      varchar(80) NOT NULL,
  quebra_peso                    smallint DEFAULT 0,
  confirmar_motivo               smallint DEFAULT 0
);

-- Occurrence bulletins (a customer's return of an order) and their items.
CREATE SEQUENCE tavro_ven.sq_boletim_ocorrencia_dev;
CREATE TABLE tavro_ven.boletim_ocorrencia_dev (
  id_boletim_ocorrencia_dev  bigint PRIMARY KEY,
  data                       timestamp(0) NOT NULL,
  codigo_empresa             integer NOT NULL REFERENCES tavro_fis.empresa,
  codigo_cliente             integer REFERENCES tavro_fin.cliente,
  sequencial_pedido          bigint REFERENCES tavro_ven.pedido,
  sequencial_nota_entrada    bigint REFERENCES tavro_mat.nota_entrada,
  operacao                   char(1) NOT NULL DEFAULT 'I',  -- I integral, P partial
  gera_recepcao_fisica       smallint NOT NULL DEFAULT 1,
  tipo_refaturamento         varchar(1)
);
CREATE SEQUENCE tavro_ven.sq_boletim_ocorrencia_dev_item;
CREATE TABLE tavro_ven.boletim_ocorrencia_dev_item (
  id_boletim_ocorrencia_dev_item  bigint PRIMARY KEY,
  id_boletim_ocorrencia_dev       bigint NOT NULL REFERENCES tavro_ven.boletim_ocorrencia_dev,
  sequencial_produto              bigint NOT NULL REFERENCES tavro_ven.produto,
  sequencial_item_pedido          bigint REFERENCES tavro_ven.item_pedido,
  codigo_motivo_devolucao_venda   integer REFERENCES tavro_ven.motivo_devolucao_venda,
  numero_caixa                    bigint,
  codigo_sif                      integer,
  data_producao                   timestamp(0),
  peso                            numeric(12,3),
  quantidade                      numeric(12,3),
  sequencial_pedido               bigint,
  valor_total                     numeric(14,2)
);
CREATE INDEX boletim_ocorrencia_dev_item_bo
  ON tavro_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev);

-- Returns lots: one lot per bulletin, enforced by the database so that two
-- terminals cannot both take the same bulletin.
CREATE SEQUENCE tavro_ven.sq_lote_devolucao;
CREATE TABLE tavro_ven.lote_devolucao (
  id_lote_devolucao            bigint PRIMARY KEY,
  data                         timestamp(0),
  id_boletim_ocorrencia_dev    bigint NOT NULL REFERENCES tavro_ven.boletim_ocorrencia_dev,
  codigo_cliente               integer REFERENCES tavro_fin.cliente,
  sequencial_nota_entrada      bigint REFERENCES tavro_mat.nota_entrada,
  codigo_motorista             integer REFERENCES tavro_rh.funcionario,
  sequencial_transportadora    bigint REFERENCES tavro_ven.transportadora,
  codigo_veiculo               integer REFERENCES tavro_fro.equipamento,
  placa_veiculo                varchar(10),
  data_encerramento            timestamp(0),
  usuario_encerramento         varchar(60),
  data_desfaz_encerramento     timestamp(0),
  usuario_desfaz_encerramento  varchar(60),
  gerado_automaticamente       smallint DEFAULT 0,
  data_fim_processo            timestamp(0),
  CONSTRAINT lote_devolucao_boletim_uk UNIQUE (id_boletim_ocorrencia_dev)
);
-- The list filters by period.
CREATE INDEX lote_devolucao_data ON tavro_ven.lote_devolucao (data);

-- Pallets, as far as the returns read them; the pallet units add theirs.
CREATE TABLE IF NOT EXISTS tavro_pcp.pallet (
  id_pallet  bigint PRIMARY KEY
);
ALTER TABLE tavro_pcp.pallet
  ADD COLUMN IF NOT EXISTS codigo_empresa       integer,
  ADD COLUMN IF NOT EXISTS situacao             char(1) DEFAULT 'I',
  ADD COLUMN IF NOT EXISTS origem               char(1),
  ADD COLUMN IF NOT EXISTS id_lote_devolucao    bigint,
  ADD COLUMN IF NOT EXISTS id_recepcao_produto  bigint;
CREATE SEQUENCE IF NOT EXISTS tavro_pcp.sq_pallet;

-- Box records; the receiving writes one per received item.
CREATE TABLE IF NOT EXISTS tavro_pcp.lote_entrada (
  id_lote_entrada  bigint PRIMARY KEY,
  id_camara        bigint
);
ALTER TABLE tavro_pcp.lote_entrada
  ADD COLUMN IF NOT EXISTS id_pallet  bigint;

-- Items of a lot: one per received box; recording fills it.
CREATE SEQUENCE tavro_ven.sq_item_lote_devolucao;
CREATE TABLE tavro_ven.item_lote_devolucao (
  id_item_lote_devolucao          bigint PRIMARY KEY,
  id_lote_devolucao               bigint NOT NULL REFERENCES tavro_ven.lote_devolucao,
  id_boletim_ocorrencia_dev_item  bigint DEFAULT 0,
  sequencial_produto              bigint NOT NULL REFERENCES tavro_ven.produto,
  peso                            numeric(12,3),
  quantidade                      numeric(12,3) DEFAULT 1,
  numero_caixa                    bigint,
  codigo_sif                      integer,
  data_producao                   timestamp(0),
  id_pallet                       bigint,
  id_lote_entrada                 bigint
);
-- The lot's items in key order: the items above a key are a range of it.
CREATE INDEX item_lote_devolucao_lote
  ON tavro_ven.item_lote_devolucao (id_lote_devolucao, id_item_lote_devolucao);
CREATE INDEX item_lote_devolucao_bo_item
  ON tavro_ven.item_lote_devolucao (id_boletim_ocorrencia_dev_item);
