-- The demo terminal sends its labels without reading their barcodes back
-- first; set verifica_codigos to 1 to have each label drawn and read before
-- it goes to the printer.
INSERT INTO tavro_doca.configuracao_etiqueta_terminal (estacao, verifica_codigos) VALUES
  ('DOCA01', 0)
ON CONFLICT (estacao) DO NOTHING;
