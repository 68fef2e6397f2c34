-- What the reading and recording of boxes read: barcode layouts, the boxes
-- shipped in orders, product bar codes, substitutes, lines, packaging and
-- tares, and the box record the database keeps for every received item.

-- Barcode layouts, chosen by the length of a reading.
CREATE TABLE IF NOT EXISTS tavro_pcp.parametro_codigo_barras (
  id_parametro_codigo_barras  bigint PRIMARY KEY,
  descricao                   varchar(60),
  campo_chave                 integer NOT NULL
);
CREATE INDEX IF NOT EXISTS parametro_codigo_barras_chave
  ON tavro_pcp.parametro_codigo_barras (campo_chave);
CREATE SEQUENCE IF NOT EXISTS tavro_pcp.sq_item_parametro_codigo_barras;
CREATE TABLE IF NOT EXISTS tavro_pcp.item_parametro_codigo_barras (
  id_item_parametro_codigo_barras bigint PRIMARY KEY
                                  DEFAULT nextval('tavro_pcp.sq_item_parametro_codigo_barras'),
  id_parametro_codigo_barras      bigint NOT NULL REFERENCES tavro_pcp.parametro_codigo_barras
                                  ON DELETE CASCADE,
  coluna_relacionada              varchar(40) NOT NULL,
  posicao                         integer,
  qtd_digitos                     integer,
  descricao                       varchar(60)
);

-- Orders: shipped ('F'), their lines' sold weights and prices, invoices.
ALTER TABLE tavro_ven.pedido
  ADD COLUMN IF NOT EXISTS situacao char(1) DEFAULT 'F';
ALTER TABLE tavro_ven.item_pedido
  ADD COLUMN IF NOT EXISTS quantidade_peso     numeric(12,3),
  ADD COLUMN IF NOT EXISTS quantidade_expedido numeric(12,3),
  ADD COLUMN IF NOT EXISTS valor_unitario      numeric(14,4);
CREATE TABLE IF NOT EXISTS tavro_mat.nota_saida (
  sequencial_nota_saida  bigint PRIMARY KEY,
  sequencial_pedido      bigint REFERENCES tavro_ven.pedido,
  nota_saida             bigint
);
-- A bulletin whose order was re-invoiced as another order.
CREATE TABLE IF NOT EXISTS tavro_ven.boletim_pedido_refaturado (
  id_boletim_ocorrencia_dev  bigint NOT NULL REFERENCES tavro_ven.boletim_ocorrencia_dev,
  sequencial_pedido          bigint NOT NULL REFERENCES tavro_ven.pedido,
  PRIMARY KEY (id_boletim_ocorrencia_dev, sequencial_pedido)
);
CREATE INDEX IF NOT EXISTS boletim_pedido_refaturado_pedido
  ON tavro_ven.boletim_pedido_refaturado (sequencial_pedido);

-- The boxes of an order line.
CREATE SEQUENCE IF NOT EXISTS tavro_ven.sq_item_pedido_lote;
CREATE TABLE IF NOT EXISTS tavro_ven.item_pedido_lote (
  id_item_pedido_lote     bigint PRIMARY KEY,
  sequencial_item_pedido  bigint NOT NULL REFERENCES tavro_ven.item_pedido,
  numero_caixa            bigint,
  peso                    numeric(12,3),
  quantidade              numeric(12,3)
);
CREATE INDEX IF NOT EXISTS item_pedido_lote_item ON tavro_ven.item_pedido_lote (sequencial_item_pedido);
CREATE INDEX IF NOT EXISTS item_pedido_lote_caixa ON tavro_ven.item_pedido_lote (numero_caixa);

-- Box records.
CREATE SEQUENCE IF NOT EXISTS tavro_pcp.sq_lote_entrada;
CREATE SEQUENCE IF NOT EXISTS tavro_pcp.sq_numero_caixa;
ALTER TABLE tavro_pcp.lote_entrada
  ADD COLUMN IF NOT EXISTS numero_caixa           bigint,
  ADD COLUMN IF NOT EXISTS sequencial_produto     bigint,
  ADD COLUMN IF NOT EXISTS id_item_pedido_lote    bigint,
  ADD COLUMN IF NOT EXISTS codigo_sif             integer,
  ADD COLUMN IF NOT EXISTS data_producao          timestamp(0),
  ADD COLUMN IF NOT EXISTS data_abate             timestamp(0),
  ADD COLUMN IF NOT EXISTS data_validade          timestamp(0),
  ADD COLUMN IF NOT EXISTS data_impressa          timestamp(0),
  ADD COLUMN IF NOT EXISTS peso                   numeric(12,3),
  ADD COLUMN IF NOT EXISTS quantidade             numeric(12,3),
  ADD COLUMN IF NOT EXISTS tara_embalagem         numeric(12,3),
  ADD COLUMN IF NOT EXISTS tara_caixa             numeric(12,3),
  ADD COLUMN IF NOT EXISTS tara_total             numeric(12,3),
  ADD COLUMN IF NOT EXISTS cancelado              smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS expedido               smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_pallet              bigint,
  ADD COLUMN IF NOT EXISTS id_pallet_expedicao    bigint,
  ADD COLUMN IF NOT EXISTS id_item_lote_devolucao bigint,
  ADD COLUMN IF NOT EXISTS codigo_almoxarifado    integer,
  ADD COLUMN IF NOT EXISTS codigo_empresa         integer,
  ADD COLUMN IF NOT EXISTS id_idioma              integer,
  ADD COLUMN IF NOT EXISTS etiqueta_rastreabilidade smallint DEFAULT 0;
CREATE INDEX IF NOT EXISTS lote_entrada_caixa ON tavro_pcp.lote_entrada (numero_caixa);
CREATE INDEX IF NOT EXISTS lote_entrada_item_pedido_lote ON tavro_pcp.lote_entrada (id_item_pedido_lote);
CREATE INDEX IF NOT EXISTS lote_entrada_item_lote_devolucao ON tavro_pcp.lote_entrada (id_item_lote_devolucao);
CREATE INDEX IF NOT EXISTS lote_entrada_pallet_expedicao ON tavro_pcp.lote_entrada (id_pallet_expedicao);
CREATE INDEX IF NOT EXISTS lote_entrada_pallet ON tavro_pcp.lote_entrada (id_pallet);

-- Product bar codes per company, substitutes, lines, packaging and tares.
CREATE TABLE IF NOT EXISTS tavro_ven.produto_ean (
  sequencial_produto  bigint NOT NULL REFERENCES tavro_ven.produto,
  codigo_empresa      integer NOT NULL,
  codigo_ean          varchar(20) NOT NULL,
  PRIMARY KEY (sequencial_produto, codigo_empresa, codigo_ean)
);
CREATE INDEX IF NOT EXISTS produto_ean_codigo ON tavro_ven.produto_ean (codigo_ean text_pattern_ops);
CREATE TABLE IF NOT EXISTS tavro_ven.grupo_produto (
  sequencial_produto   bigint NOT NULL REFERENCES tavro_ven.produto,
  produto_substituido  bigint NOT NULL REFERENCES tavro_ven.produto,
  PRIMARY KEY (sequencial_produto, produto_substituido)
);
CREATE TABLE IF NOT EXISTS tavro_ven.linha (
  sequencial_linha               bigint PRIMARY KEY,
  descricao                      varchar(60),
  origem                         char(1),
  carne_com_osso                 smallint DEFAULT 0,
  valida_palletizacao_expedicao  smallint DEFAULT 0
);
CREATE TABLE IF NOT EXISTS tavro_ven.embalagem (
  id_embalagem  bigint PRIMARY KEY,
  descricao     varchar(60),
  peso          numeric(12,3)
);
ALTER TABLE tavro_ven.produto
  ADD COLUMN IF NOT EXISTS quantidade_caixa_pallet    integer,
  ADD COLUMN IF NOT EXISTS sequencial_linha           bigint,
  ADD COLUMN IF NOT EXISTS id_embalagem               bigint,
  ADD COLUMN IF NOT EXISTS dias_validade              integer,
  ADD COLUMN IF NOT EXISTS utiliza_gancheira          smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tara_gancheira             numeric(12,3),
  ADD COLUMN IF NOT EXISTS tara_carretilha            numeric(12,3),
  ADD COLUMN IF NOT EXISTS utiliza_embalagem_plastica smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS peso_embalagem_plastica    numeric(12,3),
  ADD COLUMN IF NOT EXISTS quantidade_embalagem       numeric(12,3),
  ADD COLUMN IF NOT EXISTS embalagem_individual       smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS embalagem_coletiva         smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS codigo_almoxarifado        integer;
ALTER TABLE tavro_pcp.parametros
  ADD COLUMN IF NOT EXISTS tara_carretilha numeric(12,3),
  ADD COLUMN IF NOT EXISTS tara_gancheira  numeric(12,3);
ALTER TABLE tavro_ven.composicao
  ADD COLUMN IF NOT EXISTS percentual_peso     numeric(7,3),
  ADD COLUMN IF NOT EXISTS quantidade          numeric(12,3),
  ADD COLUMN IF NOT EXISTS codigo_almoxarifado integer,
  ADD COLUMN IF NOT EXISTS baixa_estoque       smallint DEFAULT 0;

-- Gross weight of the packaging of p_qtd_cx boxes of p_qtd_pc pieces: the
-- box, and the plastic bag of each piece when the product uses one.
CREATE OR REPLACE FUNCTION tavro_ven.peso_bruto_produto(p_sequencial_produto numeric, p_peso numeric,
                                                        p_qtd_pc numeric, p_qtd_cx numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
  SELECT COALESCE(p_qtd_cx, 1) *
         (COALESCE(e.peso, 0) +
          CASE WHEN p.utiliza_embalagem_plastica = 1
               THEN COALESCE(p_qtd_pc, 1) * COALESCE(p.peso_embalagem_plastica, 0) ELSE 0 END)
    FROM tavro_ven.produto p
    LEFT JOIN tavro_ven.embalagem e ON e.id_embalagem = p.id_embalagem
   WHERE p.sequencial_produto = p_sequencial_produto
$$;

-- The composition parts of a product, its parts' parts included.
CREATE OR REPLACE FUNCTION tavro_ven.pkg_produto__ppl_composicao(p_sequencial_produto numeric,
                                                                 p_nivel numeric, p_todos numeric)
RETURNS TABLE (sequencial_produto bigint) LANGUAGE sql STABLE AS $$
  WITH RECURSIVE partes(filho, caminho) AS (
    SELECT c.sequencial_produto_filho, ARRAY[c.sequencial_produto]
      FROM tavro_ven.composicao c
     WHERE c.sequencial_produto = p_sequencial_produto
    UNION ALL
    SELECT c.sequencial_produto_filho, p.caminho || c.sequencial_produto
      FROM tavro_ven.composicao c
      JOIN partes p ON c.sequencial_produto = p.filho
     WHERE c.sequencial_produto <> ALL (p.caminho)
  )
  SELECT DISTINCT filho FROM partes
$$;

-- Every received item gets its box record, and loses it with the item.
CREATE OR REPLACE FUNCTION tavro_ven.item_lote_devolucao_caixa() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    INSERT INTO tavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, codigo_sif,
                                        data_producao, data_abate, data_validade, peso, quantidade,
                                        tara_embalagem, tara_caixa, tara_total, id_pallet,
                                        id_item_lote_devolucao, codigo_almoxarifado, codigo_empresa,
                                        id_idioma, cancelado, expedido)
    SELECT nextval('tavro_pcp.sq_lote_entrada'), NEW.numero_caixa, NEW.sequencial_produto, NEW.codigo_sif,
           NEW.data_producao, NEW.data_abate, NEW.data_validade, NEW.peso, NEW.quantidade,
           NEW.tara_embalagem, NEW.tara_caixa, NEW.tara_total, NEW.id_pallet,
           NEW.id_item_lote_devolucao, NEW.codigo_almoxarifado,
           (SELECT a.codigo_empresa FROM tavro_mat.almoxarifado a
             WHERE a.codigo_almoxarifado = NEW.codigo_almoxarifado),
           NEW.id_idioma, 0, 0;
    RETURN NEW;
  ELSIF TG_OP = 'UPDATE' THEN
    UPDATE tavro_pcp.lote_entrada SET id_pallet = NEW.id_pallet
     WHERE id_item_lote_devolucao = NEW.id_item_lote_devolucao;
    RETURN NEW;
  ELSE
    DELETE FROM tavro_pcp.lote_entrada WHERE id_item_lote_devolucao = OLD.id_item_lote_devolucao;
    RETURN OLD;
  END IF;
END $$;
CREATE TRIGGER item_lote_devolucao_caixa_ins AFTER INSERT ON tavro_ven.item_lote_devolucao
  FOR EACH ROW EXECUTE FUNCTION tavro_ven.item_lote_devolucao_caixa();
CREATE TRIGGER item_lote_devolucao_caixa_upd AFTER UPDATE OF id_pallet ON tavro_ven.item_lote_devolucao
  FOR EACH ROW EXECUTE FUNCTION tavro_ven.item_lote_devolucao_caixa();
CREATE TRIGGER item_lote_devolucao_caixa_del AFTER DELETE ON tavro_ven.item_lote_devolucao
  FOR EACH ROW EXECUTE FUNCTION tavro_ven.item_lote_devolucao_caixa();

-- A box is received once per lot: two terminals reading the same box at
-- the same moment cannot both record it.
CREATE UNIQUE INDEX IF NOT EXISTS item_lote_devolucao_caixa_uk
  ON tavro_ven.item_lote_devolucao (id_lote_devolucao, numero_caixa);

-- Marks the box records of the items of a composition split (key 2 of the
-- session's key list) as carrying a traceability label.
CREATE OR REPLACE FUNCTION tavro_ven.pkg_item_lote_devolucao__setar_etiqueta_rastreabilidade()
RETURNS void LANGUAGE sql AS $$
  UPDATE tavro_pcp.lote_entrada le SET etiqueta_rastreabilidade = 1
   WHERE le.id_item_lote_devolucao IN (SELECT c.numero FROM tavro.clausula_in c WHERE c.chave = 2)
$$;
