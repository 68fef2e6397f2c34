-- Two packages of printer graphics for the GRF sending screen.
INSERT INTO tavro_pcp.pacote_grf (id_pacote_grf, descricao) VALUES
  (1, 'Logotipos'),
  (2, 'Selos de inspeção');
INSERT INTO tavro_pcp.arquivos_grf (id_arquivos_grf, id_pacote_grf, nome_arquivo, arquivo) VALUES
  (1, 1, 'LOGO.GRF', '~DGR:LOGO.GRF,00008,001,FF00FF00FF00FF00'),
  (2, 1, 'LOGO2.GRF', '~DGR:LOGO2.GRF,00004,001,F0F0F0F0'),
  (3, 2, 'SIF.GRF', '~DGR:SIF.GRF,00004,001,0F0F0F0F');
