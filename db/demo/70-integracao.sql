-- The received-products notification of the demo plant. The service has no
-- address, so closing a lot sends nothing; to try it against the test web
-- service (tools/webservice), start it on a port and set the address:
--   UPDATE tavro_mat.integracao_api SET url = 'http://127.0.0.1:8089/ok'
--    WHERE nome = 'CorvintaWebhooks';
INSERT INTO tavro_mat.integracao_api (id_integracao_api, nome, url, usuario, senha)
VALUES (90, 'CorvintaWebhooks', NULL, 'doca', 'demo');

INSERT INTO tavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure)
SELECT 90, id_integracao_api, 'RecebimentoProdutos', 'webhooks/recebimento-produtos'
  FROM tavro_mat.integracao_api WHERE nome = 'CorvintaWebhooks';
