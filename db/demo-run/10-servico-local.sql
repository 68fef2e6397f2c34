-- Only the demo's own database: the notification goes to the test web
-- service that scripts/demo starts on this machine. The test template keeps
-- the service without an address, so tests send nothing unless they ask to.
UPDATE tavro_mat.integracao_api SET url = 'http://127.0.0.1:8089/ok' WHERE nome = 'CorvintaWebhooks';
