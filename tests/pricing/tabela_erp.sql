-- Representative 7's customers with special conditions: 1015 (special taxation, surcharge
-- 2, freight discount 1) and 1001 (freight discount 1.5 only); 1002 has neither.
INSERT INTO PessoaRepresentante (ID, nomerepresentante) VALUES (7, 'Rep 7');
INSERT INTO Pessoa (ID, Nome) VALUES (1015, 'Condição especial'), (1001, 'Revenda SC'), (1002, 'Sem condição');
INSERT INTO PessoaConfiguracao (fk_Pessoa_id, fk_PessoaRepresentante_id) VALUES (1015, 7), (1001, 7), (1002, 7);
INSERT INTO PessoaAcrescimoTabela (fk_Pessoa_id, PorcAcrescimo) VALUES (1015, 2);
INSERT INTO PessoaDescontoFrete (fk_Pessoa_id, Desconto) VALUES (1015, 1), (1001, 1.5);
