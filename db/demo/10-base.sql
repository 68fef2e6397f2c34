-- Demo plant: two companies, the configuration row, users and their rights.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'operador') THEN
    CREATE ROLE operador LOGIN IN ROLE tavro_user;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'conferente') THEN
    CREATE ROLE conferente LOGIN IN ROLE tavro_user;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'consulta') THEN
    CREATE ROLE consulta LOGIN IN ROLE tavro_user;
  END IF;
END $$;

INSERT INTO tavro_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, logotipo) VALUES
  (1, 'Frigorífico Vale Verde Ltda', 'Vale Verde', '12.345.678/0001-90', decode('424d960000000000000036000000280000000800000004000000010018000000000060000000130b0000130b00000000000000000000ffffff2040c0ffffff2040c0ffffff2040c0ffffff2040c02040c0ffffff2040c0ffffff2040c0ffffff2040c0ffffffffffff2040c0ffffff2040c0ffffff2040c0ffffff2040c02040c0ffffff2040c0ffffff2040c0ffffff2040c0ffffff', 'hex')),
  (2, 'Frigorífico Vale Verde Filial Sul Ltda', 'Vale Verde Sul', '12.345.678/0002-71', NULL);

INSERT INTO tavro.config_tavro (id, nome_sistema, versao, gerar_estoque_abate, ctb_online)
VALUES (1, 'TAVRO', '5.0', 'A', 'N');

INSERT INTO tavro.direito_usuario (usuario, programa, no_insert, no_update, no_delete) VALUES
  ('operador',   'DEVOLUCAOENTRADAFISICA', 0, 0, 0),
  ('conferente', 'DEVOLUCAOENTRADAFISICA', 1, 0, 1),
  ('consulta',   'DEVOLUCAOENTRADAFISICA', 1, 1, 1);

INSERT INTO tavro.mensagem_erro (padrao, mensagem) VALUES
  -- A missing referenced row and a row that still has dependants raise the
  -- same error class; their texts tell them apart.
  ('update or delete on table', 'Registro possui dependências e não pode ser alterado ou excluído.'),
  ('insert or update on table', 'Código informado não está cadastrado. Verifique!'),
  ('duplicate key value violates unique constraint', 'Registro já cadastrado.'),
  ('violates not-null constraint', 'Campo obrigatório não informado.');
