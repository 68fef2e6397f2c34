-- The demo plant reads GS1-128 box labels with the default mapping; its
-- distributor's labels carry the box number as the batch (company 2).
INSERT INTO tavro_doca.configuracao_gs1 (codigo_empresa, ativo, ai_numero_caixa, ai_validade, ai_pecas) VALUES
  (1, 1, '21', '17', '37'),
  (2, 1, '10', '15', '30');
