-- Pallets: the palletizing columns, cold chambers and their storage
-- addresses, address blocks, contracts, and the routines that put a
-- pallet into an address and take it out again.

ALTER TABLE tavro_pcp.pallet
  ADD COLUMN IF NOT EXISTS sequencial_produto        bigint,
  ADD COLUMN IF NOT EXISTS data_abertura             timestamp(0),
  ADD COLUMN IF NOT EXISTS usuario_abertura          varchar(60),
  ADD COLUMN IF NOT EXISTS codigo_almoxarifado       integer,
  ADD COLUMN IF NOT EXISTS codigo_cliente            integer,
  ADD COLUMN IF NOT EXISTS id_camara                 bigint,
  ADD COLUMN IF NOT EXISTS id_ordem_venda            bigint,
  ADD COLUMN IF NOT EXISTS desmontar_automatico      smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS id_destino_abate          bigint,
  ADD COLUMN IF NOT EXISTS tipo                      char(1) DEFAULT 'N',
  ADD COLUMN IF NOT EXISTS tara_pallet               numeric(12,3) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tara_rack                 numeric(12,3) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tara_strech               numeric(12,3) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tara_cantoneira           numeric(12,3) DEFAULT 0,
  ADD COLUMN IF NOT EXISTS nome_terminal             varchar(60),
  ADD COLUMN IF NOT EXISTS id_endereco_almoxarifado  bigint,
  ADD COLUMN IF NOT EXISTS id_contrato               bigint;
-- The frame looks for the newest open pallet of a product and lot.
CREATE INDEX IF NOT EXISTS pallet_produto_lote
  ON tavro_pcp.pallet (sequencial_produto, id_lote_devolucao, situacao);
CREATE INDEX IF NOT EXISTS pallet_endereco ON tavro_pcp.pallet (id_endereco_almoxarifado);

ALTER TABLE tavro_pcp.lote_entrada
  ADD COLUMN IF NOT EXISTS sequencial_produto  bigint,
  ADD COLUMN IF NOT EXISTS cancelado           smallint DEFAULT 0;
CREATE INDEX IF NOT EXISTS lote_entrada_pallet ON tavro_pcp.lote_entrada (id_pallet);

ALTER TABLE tavro_ven.produto
  ADD COLUMN IF NOT EXISTS quantidade_caixa_pallet integer;

ALTER TABLE tavro_pcp.parametros
  ADD COLUMN IF NOT EXISTS desmontar_pallet_ler_etq_exp  integer DEFAULT 0,
  ADD COLUMN IF NOT EXISTS mensagem_automatica           smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS imp_etiqueta_montagem_pallet  smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS informa_camara_enderecamento  smallint DEFAULT 1;

ALTER TABLE tavro_mat.camara
  ADD COLUMN IF NOT EXISTS codigo_camara  integer,
  ADD COLUMN IF NOT EXISTS numero_camara  integer,
  ADD COLUMN IF NOT EXISTS ativo          smallint DEFAULT 1;
CREATE INDEX IF NOT EXISTS camara_codigo ON tavro_mat.camara (codigo_camara);

-- Address types: 'U' single (one pallet), 'C' collective (numero_posicoes
-- pallets), 'L' free. situacao 'B' is blocked. id_destino_abate is the
-- destination market the address is kept for (null: any).
ALTER TABLE tavro_mat.endereco_almoxarifado
  ADD COLUMN IF NOT EXISTS busca                      bigint,
  ADD COLUMN IF NOT EXISTS ativo                      smallint DEFAULT 1,
  ADD COLUMN IF NOT EXISTS tipo_endereco              char(1) DEFAULT 'L',
  ADD COLUMN IF NOT EXISTS alocado                    smallint DEFAULT 0,
  ADD COLUMN IF NOT EXISTS numero_posicoes            integer DEFAULT 1,
  ADD COLUMN IF NOT EXISTS permite_misturar_produtos  smallint DEFAULT 1,
  ADD COLUMN IF NOT EXISTS situacao                   char(1) DEFAULT 'L',
  ADD COLUMN IF NOT EXISTS id_destino_abate           bigint;
CREATE INDEX IF NOT EXISTS endereco_almoxarifado_busca ON tavro_mat.endereco_almoxarifado (busca);
CREATE INDEX IF NOT EXISTS endereco_almoxarifado_camara ON tavro_mat.endereco_almoxarifado (id_camara);

CREATE TABLE IF NOT EXISTS tavro_mat.motivo_bloqueio_endereco (
  id_motivo_bloqueio_endereco  bigint PRIMARY KEY,
  descricao                    varchar(100) NOT NULL
);
CREATE SEQUENCE IF NOT EXISTS tavro_mat.sq_historico_bloqueio_endereco;
CREATE TABLE IF NOT EXISTS tavro_mat.historico_bloqueio_endereco (
  id_historico_bloqueio_endereco  bigint PRIMARY KEY
                                  DEFAULT nextval('tavro_mat.sq_historico_bloqueio_endereco'),
  id_endereco_almoxarifado        bigint NOT NULL,
  id_motivo_bloqueio_endereco     bigint REFERENCES tavro_mat.motivo_bloqueio_endereco,
  tipo                            char(1) NOT NULL,
  data                            timestamp(0) NOT NULL DEFAULT LOCALTIMESTAMP(0),
  usuario                         varchar(60),
  observacao                      varchar(200)
);
CREATE INDEX IF NOT EXISTS historico_bloqueio_endereco_end
  ON tavro_mat.historico_bloqueio_endereco (id_endereco_almoxarifado, data);

CREATE TABLE IF NOT EXISTS tavro_pcp.contrato (
  id_contrato  bigint PRIMARY KEY,
  descricao    varchar(100)
);

-- Whether the pallet may go into a no-mix address: the first product of
-- another pallet stored there, with the number of pallets there. Every
-- stored pallet keeps the address to its own product, whether it holds
-- boxes or not (an empty pallet is still in the way); the boxes take no
-- part, so a cancelled box brings no product of its own. No row when
-- nothing conflicts.
CREATE OR REPLACE FUNCTION tavro_pcp.pkg_pallet__produto_conflitante(
  p_id_pallet numeric, p_id_endereco_almoxarifado numeric, p_id_camara numeric)
RETURNS TABLE (qtde_pallets bigint, codigo_produto bigint, descricao_produto varchar)
LANGUAGE sql STABLE AS $$
  SELECT (SELECT count(*) FROM tavro_pcp.pallet x
           WHERE x.id_endereco_almoxarifado = e.id_endereco_almoxarifado),
         pr.codigo_produto, pr.descricao
    FROM tavro_pcp.pallet pa
    JOIN tavro_mat.endereco_almoxarifado e
      ON e.id_endereco_almoxarifado = pa.id_endereco_almoxarifado AND pa.id_camara = e.id_camara
    JOIN tavro_ven.produto pr ON pr.sequencial_produto = pa.sequencial_produto
    JOIN tavro_pcp.pallet lido ON lido.id_pallet = p_id_pallet
   WHERE e.permite_misturar_produtos = 0
     AND (p_id_camara IS NULL OR e.id_camara = p_id_camara)
     AND (COALESCE(p_id_endereco_almoxarifado, 0) = 0
          OR e.id_endereco_almoxarifado = p_id_endereco_almoxarifado)
     AND pa.id_pallet <> lido.id_pallet
     AND pa.sequencial_produto <> COALESCE(lido.sequencial_produto, 0)
   ORDER BY pr.codigo_produto
   LIMIT 1
$$;

-- Puts a pallet into an address. The address row is locked first, so two
-- terminals storing into one address are served one after the other and
-- the second sees the first one's pallet.
CREATE OR REPLACE PROCEDURE tavro_pcp.pkg_pallet__alocar_pallet(
  p_id_pallet numeric, p_id_endereco_almoxarifado numeric, p_id_camara numeric)
LANGUAGE plpgsql AS $$
DECLARE
  e        tavro_mat.endereco_almoxarifado%ROWTYPE;
  pa       tavro_pcp.pallet%ROWTYPE;
  ocupados bigint;
  anterior bigint;
  c        record;
  motivo   varchar;
BEGIN
  SELECT * INTO e FROM tavro_mat.endereco_almoxarifado
   WHERE id_endereco_almoxarifado = p_id_endereco_almoxarifado
     FOR UPDATE;
  IF NOT FOUND OR COALESCE(e.ativo, 0) <> 1 THEN
    RAISE EXCEPTION 'Endereço não encontrado ou não disponível!';
  END IF;
  IF e.situacao = 'B' THEN
    SELECT m.descricao INTO motivo
      FROM tavro_mat.historico_bloqueio_endereco h
      JOIN tavro_mat.motivo_bloqueio_endereco m
        ON m.id_motivo_bloqueio_endereco = h.id_motivo_bloqueio_endereco
     WHERE h.id_endereco_almoxarifado = e.id_endereco_almoxarifado AND h.tipo = 'B'
     ORDER BY h.data DESC
     LIMIT 1;
    RAISE EXCEPTION 'Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: "%" !',
      COALESCE(motivo, '');
  END IF;
  SELECT * INTO pa FROM tavro_pcp.pallet WHERE id_pallet = p_id_pallet FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Pallet "%" não encontrado!', p_id_pallet;
  END IF;
  IF pa.situacao NOT IN ('C', 'I') THEN
    RAISE EXCEPTION 'Operação não permitida! O Pallet "%" está "%" !', p_id_pallet, pa.situacao;
  END IF;
  SELECT count(*) INTO ocupados FROM tavro_pcp.pallet
   WHERE id_endereco_almoxarifado = e.id_endereco_almoxarifado AND id_pallet <> pa.id_pallet;
  IF e.tipo_endereco = 'U' AND ocupados > 0 THEN
    RAISE EXCEPTION E'OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Único e já existe um pallet endereçado.';
  END IF;
  IF e.tipo_endereco = 'C' AND ocupados >= COALESCE(e.numero_posicoes, 0) THEN
    RAISE EXCEPTION E'OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Coletivo com Capacidade para % Pallets\re já existe(m) % Pallets endereçados.',
      COALESCE(e.numero_posicoes, 0), ocupados;
  END IF;
  IF e.permite_misturar_produtos = 0 THEN
    IF pa.sequencial_produto IS NULL THEN
      RAISE EXCEPTION 'Em endereços que não permitem misturar produtos, não é permitido endereçar pallets mistos! Por favor, verifique';
    END IF;
    SELECT * INTO c FROM tavro_pcp.pkg_pallet__produto_conflitante(p_id_pallet, e.id_endereco_almoxarifado, NULL);
    IF FOUND THEN
      RAISE EXCEPTION 'Já existem % Pallets do Produto % - % endereçadas neste endereço, e não é permitido misturar Produtos! Por favor, verifique!',
        c.qtde_pallets, c.codigo_produto, c.descricao_produto;
    END IF;
  END IF;

  anterior := pa.id_endereco_almoxarifado;
  UPDATE tavro_pcp.pallet
     SET id_endereco_almoxarifado = e.id_endereco_almoxarifado,
         id_camara = COALESCE(p_id_camara, e.id_camara)
   WHERE id_pallet = pa.id_pallet;
  UPDATE tavro_mat.endereco_almoxarifado SET alocado = 1
   WHERE id_endereco_almoxarifado = e.id_endereco_almoxarifado;
  IF anterior IS NOT NULL AND anterior <> e.id_endereco_almoxarifado THEN
    UPDATE tavro_mat.endereco_almoxarifado a SET alocado = 0
     WHERE a.id_endereco_almoxarifado = anterior
       AND NOT EXISTS (SELECT 1 FROM tavro_pcp.pallet x WHERE x.id_endereco_almoxarifado = anterior);
  END IF;
END $$;

-- Takes a pallet out of its address; the address is free again when no
-- pallet is left at it.
CREATE OR REPLACE PROCEDURE tavro_pcp.pkg_pallet__desalocar_pallet(p_id_pallet numeric)
LANGUAGE plpgsql AS $$
DECLARE
  anterior bigint;
BEGIN
  SELECT id_endereco_almoxarifado INTO anterior FROM tavro_pcp.pallet
   WHERE id_pallet = p_id_pallet FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Pallet "%" não encontrado!', p_id_pallet;
  END IF;
  IF anterior IS NULL THEN
    RETURN;
  END IF;
  PERFORM 1 FROM tavro_mat.endereco_almoxarifado WHERE id_endereco_almoxarifado = anterior FOR UPDATE;
  UPDATE tavro_pcp.pallet SET id_endereco_almoxarifado = NULL, id_camara = NULL
   WHERE id_pallet = p_id_pallet;
  UPDATE tavro_mat.endereco_almoxarifado a SET alocado = 0
   WHERE a.id_endereco_almoxarifado = anterior
     AND NOT EXISTS (SELECT 1 FROM tavro_pcp.pallet x WHERE x.id_endereco_almoxarifado = anterior);
END $$;
