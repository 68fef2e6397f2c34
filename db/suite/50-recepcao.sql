-- What the product receiving screen reads: company parameters, label
-- numbering, pallet layouts, destinations, store rooms, label languages,
-- compositions, and the item columns of the receiving.

ALTER TABLE tavro_fis.empresa
  ADD COLUMN IF NOT EXISTS sif             integer,
  ADD COLUMN IF NOT EXISTS imprime_empresa smallint DEFAULT 0;

ALTER TABLE tavro_mat.material
  ADD COLUMN IF NOT EXISTS tipo_material char(1);

ALTER TABLE tavro_ven.produto
  ADD COLUMN IF NOT EXISTS codigo_material integer;

ALTER TABLE tavro_rh.funcionario
  ADD COLUMN IF NOT EXISTS username                 varchar(60),
  ADD COLUMN IF NOT EXISTS codbar_manual_dev_fisica smallint DEFAULT 0;
CREATE INDEX IF NOT EXISTS funcionario_username ON tavro_rh.funcionario (username);

-- Sales parameters per company.
CREATE TABLE IF NOT EXISTS tavro_ven.parametros (
  codigo_empresa integer PRIMARY KEY REFERENCES tavro_fis.empresa
);
ALTER TABLE tavro_ven.parametros
  ADD COLUMN IF NOT EXISTS solicita_placa_recepcao        smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS palletiza_automatico_recepcao  smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_pallet_recepcao_produto     bigint,
  ADD COLUMN IF NOT EXISTS id_layout_testeira_recepcao    bigint,
  ADD COLUMN IF NOT EXISTS id_layout_tendal_recepcao      bigint,
  ADD COLUMN IF NOT EXISTS utiliza_data_abate_recepcao    smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS utiliza_data_validade_recepcao smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS obriga_data_validade_recepcao  smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS forma_devolucao_pallet         char(1),
  ADD COLUMN IF NOT EXISTS montar_pallet_devolucao        smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ativa_controle_log_etiqueta    smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tara_recepcao                  char(1),
  ADD COLUMN IF NOT EXISTS arredonda_peso_gancheira       smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS almoxarifado_devolucao         integer;

-- Production parameters per company: pallet label layouts and weights.
CREATE TABLE IF NOT EXISTS tavro_pcp.parametros (
  codigo_empresa integer PRIMARY KEY REFERENCES tavro_fis.empresa
);
ALTER TABLE tavro_pcp.parametros
  ADD COLUMN IF NOT EXISTS layout_pallet_ean        bigint,
  ADD COLUMN IF NOT EXISTS layout_pallet_homogeneo  bigint,
  ADD COLUMN IF NOT EXISTS layout_pallet_peso       bigint,
  ADD COLUMN IF NOT EXISTS peso_medio_pallet        numeric(12,3),
  ADD COLUMN IF NOT EXISTS percentual_variacao_peso numeric(5,2);

-- How box numbers of a company's labels are made.
CREATE TABLE IF NOT EXISTS tavro_pcp.parametro_numero_etiqueta (
  codigo_empresa integer PRIMARY KEY REFERENCES tavro_fis.empresa
);
ALTER TABLE tavro_pcp.parametro_numero_etiqueta
  ADD COLUMN IF NOT EXISTS empresa              varchar(4),
  ADD COLUMN IF NOT EXISTS formato_numero_caixa varchar(40);

-- Store rooms; the view holds the active ones.
CREATE TABLE IF NOT EXISTS tavro_mat.almoxarifado (
  codigo_almoxarifado integer PRIMARY KEY,
  codigo_empresa      integer NOT NULL REFERENCES tavro_fis.empresa,
  nome                varchar(60) NOT NULL,
  ativo               smallint NOT NULL DEFAULT 1
);
CREATE OR REPLACE VIEW tavro_mat.v_almoxarifado AS
  SELECT codigo_almoxarifado, codigo_empresa, nome
    FROM tavro_mat.almoxarifado
   WHERE ativo = 1;

-- Addresses in store rooms and chambers.
CREATE TABLE IF NOT EXISTS tavro_mat.endereco_almoxarifado (
  id_endereco_almoxarifado bigint PRIMARY KEY
);
ALTER TABLE tavro_mat.endereco_almoxarifado
  ADD COLUMN IF NOT EXISTS codigo_almoxarifado integer,
  ADD COLUMN IF NOT EXISTS id_camara           bigint,
  ADD COLUMN IF NOT EXISTS descricao           varchar(60);

-- Where a received box goes.
CREATE TABLE IF NOT EXISTS tavro_ven.destino_recepcao_produto (
  id_destino_recepcao_produto bigint PRIMARY KEY,
  codigo_destino              varchar(10),
  descricao                   varchar(60) NOT NULL,
  ativo                       smallint NOT NULL DEFAULT 1,
  id_camara                   bigint,
  id_endereco_almoxarifado    bigint
);

-- Languages of labels.
CREATE TABLE IF NOT EXISTS tavro_pcp.idioma (
  id_idioma integer PRIMARY KEY,
  descricao varchar(40) NOT NULL
);

-- Parts of a product that is received split into its cuts.
CREATE TABLE IF NOT EXISTS tavro_ven.composicao (
  sequencial_produto       bigint NOT NULL REFERENCES tavro_ven.produto,
  sequencial_produto_filho bigint NOT NULL REFERENCES tavro_ven.produto,
  PRIMARY KEY (sequencial_produto, sequencial_produto_filho)
);

ALTER TABLE tavro_ven.item_lote_devolucao
  ADD COLUMN IF NOT EXISTS codigo_motivo_devolucao_venda integer,
  ADD COLUMN IF NOT EXISTS forma_entrada                 char(1),
  ADD COLUMN IF NOT EXISTS tara_total                    numeric(12,3),
  ADD COLUMN IF NOT EXISTS tara_embalagem                numeric(12,3),
  ADD COLUMN IF NOT EXISTS tara_caixa                    numeric(12,3),
  ADD COLUMN IF NOT EXISTS id_destino_devolucao          bigint,
  ADD COLUMN IF NOT EXISTS codigo_almoxarifado           integer,
  ADD COLUMN IF NOT EXISTS id_idioma                     integer,
  ADD COLUMN IF NOT EXISTS data_abate                    timestamp(0),
  ADD COLUMN IF NOT EXISTS data_validade                 timestamp(0);

-- A terminal whose destinations are cold chambers; the reader's string size.
ALTER TABLE tavro_pcp.parametro_balanca
  ADD COLUMN IF NOT EXISTS permite_enderecar_camara smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tamanho_string_leitor    integer;
