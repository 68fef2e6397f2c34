-- Demo-size returns lots for company 1, with what the lot list joins:
-- customers, orders, invoices and one bulletin per lot. The count comes
-- from the setting bench.lotes (default 100000):
--   psql -v ON_ERROR_STOP=1 -c "SET bench.lotes = 100000" -f gera_lotes.sql <database>
-- (or SET it in the same session first). Keys start at 1,000,001 so that
-- they never meet the demo rows.
--
-- Shape: dates spread over the last 365 days; every tenth lot
-- automatic; by id modulo 10: 0-1 open, 2-3 receiving closed, 4-9
-- process finished. Two thousand customers, a vehicle, driver and carrier
-- on most lots, one order in ten a re-invoicing.

CREATE TEMP TABLE bench_n AS
SELECT coalesce(nullif(current_setting('bench.lotes', true), ''), '100000')::int AS n;

INSERT INTO tavro_fin.cliente (codigo_cliente, razao_social, nome_fantazia)
SELECT 1000000 + g, 'Cliente de Teste ' || g || ' Comércio de Alimentos Ltda', 'Cliente ' || g
  FROM generate_series(1, 2000) g;

INSERT INTO tavro_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente,
                              sequencial_categoria_pedido, data)
SELECT 1000000 + g, 1, 1000001 + g % 2000, CASE WHEN g % 10 = 7 THEN 2 ELSE 1 END,
       localtimestamp(0)::date - (g % 365) - 2
  FROM generate_series(1, (SELECT n FROM bench_n)) g;

INSERT INTO tavro_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada,
                                    especie, serie, data_entrada, situacao)
SELECT 1000000 + g, 1, 500000 + g, 'NFE', '1', localtimestamp(0)::date - (g % 365),
       CASE WHEN g % 10 >= 4 THEN 'F' ELSE 'A' END
  FROM generate_series(1, (SELECT n FROM bench_n)) g;

INSERT INTO tavro_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, data, codigo_empresa,
                                              codigo_cliente, sequencial_pedido,
                                              sequencial_nota_entrada, operacao,
                                              gera_recepcao_fisica)
SELECT 1000000 + g, localtimestamp(0)::date - (g % 365), 1, 1000001 + g % 2000, 1000000 + g,
       1000000 + g, CASE WHEN g % 3 = 0 THEN 'P' ELSE 'I' END, 1
  FROM generate_series(1, (SELECT n FROM bench_n)) g;

INSERT INTO tavro_ven.lote_devolucao (id_lote_devolucao, data, id_boletim_ocorrencia_dev,
                                      codigo_cliente, sequencial_nota_entrada, codigo_motorista,
                                      sequencial_transportadora, codigo_veiculo, placa_veiculo,
                                      data_encerramento, usuario_encerramento,
                                      gerado_automaticamente, data_fim_processo)
SELECT 1000000 + g, localtimestamp(0)::date - (g % 365), 1000000 + g, 1000001 + g % 2000,
       1000000 + g,
       CASE WHEN g % 4 = 0 THEN NULL ELSE 501 + g % 3 END,
       CASE WHEN g % 4 = 0 THEN NULL ELSE 1 + g % 2 END,
       CASE WHEN g % 4 = 0 THEN NULL ELSE 10 + g % 2 END,
       CASE WHEN g % 4 = 0 THEN NULL WHEN g % 2 = 0 THEN 'ABC1D23' ELSE 'DEF4G56' END,
       CASE WHEN g % 10 >= 2 THEN localtimestamp(0)::date - (g % 365) + time '17:00' END,
       CASE WHEN g % 10 >= 2 THEN 'TAVRO' END,
       CASE WHEN g % 10 = 5 THEN 1 ELSE 0 END,
       CASE WHEN g % 10 >= 4 THEN localtimestamp(0)::date - (g % 365) + 1 END
  FROM generate_series(1, (SELECT n FROM bench_n)) g;

DROP TABLE bench_n;

ANALYZE tavro_fin.cliente;
ANALYZE tavro_ven.pedido;
ANALYZE tavro_mat.nota_entrada;
ANALYZE tavro_ven.boletim_ocorrencia_dev;
ANALYZE tavro_ven.lote_devolucao;
