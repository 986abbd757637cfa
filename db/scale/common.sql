-- What both generators share: the sizes derived from @escala, and the products, numbered from 1.
-- db.sh runs it in the same session before db/scale/order.sql and db/scale/erp.sql.
SET NAMES utf8mb4;
SET SESSION foreign_key_checks = 0, unique_checks = 0;

SET @listas = 30;
-- Surrogate ids of the new rows start above a million, clear of the demo's and the test fixtures'.
SET @id0 = 1000000;
SET @reps = CAST(GREATEST(3, ROUND(500 * @escala)) AS SIGNED);
SET @clientes = CAST(GREATEST(20 * @reps, ROUND(50000 * @escala)) AS SIGNED);
-- Head office's product range at any factor: a price list is as long in a small instance.
SET @produtos = CAST(GREATEST(3000, ROUND(3000 * @escala)) AS SIGNED);
SET @brindes = CAST(GREATEST(3, ROUND(@produtos / 50)) AS SIGNED);
SET @venda = @produtos - @brindes;
SET @pedidos = CAST(GREATEST(@reps, ROUND(200000 * @escala)) AS SIGNED);
SET @faturas = CAST(GREATEST(@reps, ROUND(500000 * @escala)) AS SIGNED);
-- Customer k of representative r is r - 1 + @reps * m, m from 1 to @porRep (see the customers).
SET @porRep = @clientes DIV @reps - 1;

-- Products: sale products first (codes 1501-1999, exchangeable, then 4500 on), gifts last (2101 on).
CREATE TEMPORARY TABLE escala_produto (i INT PRIMARY KEY, codigo INT, brinde TINYINT, familia VARCHAR(30),
    grupo INT, ncm VARCHAR(10), un VARCHAR(2), custo DOUBLE, peso DOUBLE, descricao VARCHAR(48), KEY (codigo))
SELECT seq AS i,
       CASE WHEN seq > @venda THEN 2100 + seq - @venda WHEN seq <= 499 THEN 1500 + seq ELSE 4000 + seq END AS codigo,
       seq > @venda AS brinde,
       IF(seq > @venda, 'Brindes', ELT(1 + seq MOD 8, 'Biscoitos', 'Massas', 'Molhos e Condimentos', 'Snacks',
          'Bebidas', 'Farinaceos', 'Mercearia', 'Farofas')) AS familia,
       IF(seq > @venda, 9, 1 + seq MOD 8) AS grupo,
       IF(seq > @venda, '96081000', ELT(1 + seq MOD 8, '19059020', '19021900', '21032010', '19041000',
          '22029900', '11062000', '21069090', '21069090')) AS ncm,
       IF(seq > @venda, 'UN', IF(seq MOD 3 = 0, 'FD', 'CX')) AS un,
       IF(seq > @venda, 1.5 + seq MOD 20, 20 + seq MOD 80 + 0.4) AS custo,
       IF(seq > @venda, 0.1, 2 + seq MOD 12) AS peso,
       CONCAT(IF(seq > @venda, 'BRINDE PROMOCIONAL ', ELT(1 + seq MOD 8, 'BISCOITO ', 'MACARRAO ', 'MOLHO ',
          'SALGADINHO ', 'SUCO ', 'FARINHA ', 'TEMPERO ', 'FAROFA ')), 'VORTAN ', seq) AS descricao
  FROM seq_1_to_10000 WHERE seq <= @produtos;

