-- User texts for further database messages.
INSERT INTO tavro.mensagem_erro (padrao, mensagem) VALUES
  ('value too long for type', 'Valor informado excede o tamanho do campo.'),
  ('canceling statement due to lock timeout', 'Registro em uso por outro usuário. Tente novamente.'),
  ('violates check constraint', 'Valor informado não é permitido para o campo.');
