-- Only the demo's own database: the notification goes to the test web
-- service on this machine. scripts/demo rewrites this address on every run
-- with the port its own service listens on (8089 when free), so a demo never
-- posts to another program that holds the port. The test template keeps the
-- service without an address, so tests send nothing unless they ask to.
UPDATE tavro_mat.integracao_api SET url = 'http://127.0.0.1:8089/ok' WHERE nome = 'CorvintaWebhooks';
