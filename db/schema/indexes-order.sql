-- Indexes the order database ("zovodozavu_") gained after it went live, for a database made from
-- an older db/schema/order.sql. Run it in that database; it can run again (IF NOT EXISTS).
-- db/schema/order.sql creates every one of them itself.

-- GeraTabela's first customer of a representative (ORDER BY id LIMIT 1) reads one row instead of
-- sorting his customers or walking the whole table in id order.
CREATE INDEX IF NOT EXISTS ix_cliente_representante_id ON cliente (codigo_representante);

-- CarregaProduto's next product of the list (ORDER BY sequencia LIMIT 1, for every typed item) and
-- the product lookup's list order (ORDER BY tipo, sequencia) without sorting the whole list.
CREATE INDEX IF NOT EXISTS ix_tabela_lista_sequencia ON tabela (id, sequencia);
CREATE INDEX IF NOT EXISTS ix_tabela_lista_tipo ON tabela (id, tipo, sequencia);
