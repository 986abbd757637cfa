-- Order database ("zovodozavu_"): representatives, customers, price lists, tax and
-- freight tables, orders and the per-representative working tables of the order screen.
-- Loaded into the current database; MariaDB 10.11 / MySQL dialect, InnoDB, utf8mb4.
-- Column names keep the Portuguese (and mixed-case) spelling the client's SQL uses.

SET NAMES utf8mb4;

-- ---------------------------------------------------------------------------
-- Session, representatives and configuration
-- ---------------------------------------------------------------------------

CREATE TABLE representante (
    id                            INT NOT NULL AUTO_INCREMENT,
    nome                          VARCHAR(60) NULL,
    login                         VARCHAR(30) NULL,
    senha                         VARCHAR(100) NULL,   -- lower-case hex SHA-1 of the password
    email                         VARCHAR(100) NULL,
    fone                          VARCHAR(14) NULL,
    ativo                         CHAR(1) NOT NULL DEFAULT 'S',
    codigo_tabela                 INT NULL,
    calcula_st                    CHAR(1) NULL,
    consulta_verba                CHAR(1) NULL,
    android                       CHAR(1) NULL,
    lib_desconto                  CHAR(1) NOT NULL DEFAULT 'N',
    lib_pedido_bonificado         CHAR(1) NOT NULL DEFAULT 'N',
    lib_venda_abaixo_tabela       CHAR(1) NOT NULL DEFAULT 'N',
    vende_fracao                  CHAR(1) NOT NULL DEFAULT 'N',
    libera_id                     CHAR(1) NOT NULL DEFAULT 'N',
    calcula_verba                 CHAR(1) NOT NULL DEFAULT 'N',
    filial                        CHAR(1) NOT NULL DEFAULT 'N',
    FilialRJ                      CHAR(1) NOT NULL DEFAULT 'N',
    filialSPPrecoDiferente        INT NOT NULL DEFAULT 0,
    filial_bahia                  CHAR(1) NULL,
    rep_atende_tambor             CHAR(1) NULL,
    porc_salario_promotor         DOUBLE NOT NULL DEFAULT 0,
    porc_comissao_subordinada     DOUBLE NOT NULL DEFAULT 0,
    validaClienteEstadoTabelaPreco INT NOT NULL DEFAULT 0,
    PermiteIsentarCustoPromotor   INT NOT NULL DEFAULT 0,
    PermiteFreteFobCliente        INT NOT NULL DEFAULT 0,
    ManterPorcentagemFrete        DOUBLE NOT NULL DEFAULT 0,
    Frete                         DOUBLE NULL,
    ComissaoRepresentante         DOUBLE NULL,
    UFRep                         CHAR(2) NULL,
    PedidoMinimo                  DOUBLE NOT NULL DEFAULT 0,
    GeraTabelaZFM                 INT NOT NULL DEFAULT 0,
    PRIMARY KEY (id),
    KEY ix_representante_email (email)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- The client's account cannot read `senha`: the login asks this function, which runs with its
-- definer's rights, whether a hash is the representative's, and never sees the stored one.
CREATE FUNCTION confere_senha(p_id INT, p_hash VARCHAR(100)) RETURNS TINYINT
    READS SQL DATA SQL SECURITY DEFINER
    RETURN EXISTS (SELECT 1 FROM representante WHERE id = p_id AND senha = p_hash);

CREATE TABLE config (
    id                 INT NOT NULL,
    versao_desktop     VARCHAR(10) NOT NULL,
    sha256_desktop     VARCHAR(64) NULL,          -- published SHA-256 (hex) of the new executable
    ValorMinimoBoleto  DOUBLE NOT NULL DEFAULT 0,
    PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Users of the grid-layout administration (read only by the client).
CREATE TABLE usuario (
    id_usuario  INT NOT NULL AUTO_INCREMENT,
    nome        VARCHAR(60) NOT NULL,
    AdmGeral    INT NOT NULL DEFAULT 0,
    PRIMARY KEY (id_usuario)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE config_grid_usuarios (
    id          INT NOT NULL AUTO_INCREMENT,
    ID_USUARIO  INT NULL,
    ID_PESSOA   INT NULL,
    FORMULARIO  VARCHAR(100) NOT NULL,
    GRID        VARCHAR(100) NOT NULL,
    DEFINICOES  LONGBLOB NULL,
    PRIMARY KEY (id),
    KEY ix_config_grid_owner (ID_USUARIO, FORMULARIO, GRID),
    KEY ix_config_grid_pessoa (ID_PESSOA, FORMULARIO, GRID)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------------------
-- States and municipalities (ids are the IBGE codes)
-- ---------------------------------------------------------------------------

CREATE TABLE uf (
    id          INT NOT NULL,            -- IBGE state code
    sigla       CHAR(2) NOT NULL,
    nome        VARCHAR(40) NULL,
    mascara_ie  VARCHAR(30) NULL,
    alic_icms   DOUBLE NULL,             -- ICMS rate of a sale from head office (SC) to the state
    PRIMARY KEY (id),
    UNIQUE KEY ux_uf_sigla (sigla)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE Estados (
    id    INT NOT NULL,                  -- IBGE state code, same as uf.id
    UF    CHAR(2) NOT NULL,
    Nome  VARCHAR(40) NULL,
    PRIMARY KEY (id),
    UNIQUE KEY ux_estados_uf (UF)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ID and codigo both hold the IBGE municipality code: the pricing statements join on either.
CREATE TABLE municipio (
    ID            INT NOT NULL,
    codigo        INT NOT NULL,
    nome          VARCHAR(50) NOT NULL,
    id_uf         INT NOT NULL,          -- uf.id
    fk_estado_id  INT NOT NULL,          -- Estados.id
    PRIMARY KEY (ID),
    UNIQUE KEY ux_municipio_codigo (codigo),
    KEY ix_municipio_uf_nome (id_uf, nome),
    CONSTRAINT ck_municipio_id_codigo CHECK (ID = codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------------------
-- Tax tables
-- ---------------------------------------------------------------------------

-- Origin = destination gives the internal rate of the state; otherwise the interstate rate.
CREATE TABLE IcmsEstados (
    id                     INT NOT NULL AUTO_INCREMENT,
    fk_Estados_ID_Origem   INT NOT NULL,
    fk_Estados_ID_Destino  INT NOT NULL,
    Aliquota               DOUBLE NOT NULL,
    PRIMARY KEY (id),
    UNIQUE KEY ux_icmsestados (fk_Estados_ID_Origem, fk_Estados_ID_Destino),
    KEY ix_icmsestados_destino (fk_Estados_ID_Destino)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE AliquotaFCP (
    id            INT NOT NULL AUTO_INCREMENT,
    fk_Estado_id  INT NOT NULL,
    Aliquota      DOUBLE NOT NULL,
    PRIMARY KEY (id),
    UNIQUE KEY ux_aliquotafcp_estado (fk_Estado_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- MVA (called IVA) per product and destination state.
CREATE TABLE substituicao_tributaria2 (
    id               INT NOT NULL AUTO_INCREMENT,
    CODIGO           INT NOT NULL,
    UF               CHAR(2) NOT NULL,
    ALIQUOTA         DOUBLE NULL,
    MVA              DOUBLE NOT NULL DEFAULT 0,
    IVAAtacadistaMT  DOUBLE NULL,        -- wholesale MVA of MT
    Beneficio43sp    INT NOT NULL DEFAULT 0,
    PRIMARY KEY (id),
    KEY ix_st2_codigo_uf (CODIGO, UF)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE SubstituicaoTributariaClienteMT (
    id                         INT NOT NULL AUTO_INCREMENT,
    fk_cliente_id              BIGINT NOT NULL,
    fk_tipoAtividadeEconomica  INT NOT NULL,   -- 1 = retail (column IVA), other = wholesale
    PRIMARY KEY (id),
    UNIQUE KEY ux_stclientemt_cliente (fk_cliente_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE IncentivoAlIcmsStDestinatario (
    id                 INT NOT NULL AUTO_INCREMENT,
    fk_produto_id      INT NOT NULL,
    Estado             CHAR(2) NOT NULL,
    ValidadeIncentivo  DATE NOT NULL,
    ReducaoAliquota    DOUBLE NOT NULL,
    PRIMARY KEY (id),
    KEY ix_incentivo_produto (fk_produto_id, Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Customers with a special taxation condition (their own rates).
CREATE TABLE ClienteCETributacao (
    id             INT NOT NULL AUTO_INCREMENT,
    CodigoCliente  BIGINT NOT NULL,
    AlIcms         DOUBLE NOT NULL DEFAULT 0,
    AlPis          DOUBLE NOT NULL DEFAULT 0,
    AlCofins       DOUBLE NOT NULL DEFAULT 0,
    AlIpi          DOUBLE NOT NULL DEFAULT 0,
    PRIMARY KEY (id),
    UNIQUE KEY ux_clientecetributacao (CodigoCliente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Customers of the Manaus free-trade zone and their exemptions.
CREATE TABLE ClienteZFM (
    id             INT NOT NULL AUTO_INCREMENT,
    CodigoCliente  BIGINT NOT NULL,
    IsencaoICMS    INT NOT NULL DEFAULT 0,
    IsencaoIPI     INT NOT NULL DEFAULT 0,
    IsencaoPis     INT NOT NULL DEFAULT 0,
    IsencaoCofins  INT NOT NULL DEFAULT 0,
    PRIMARY KEY (id),
    UNIQUE KEY ux_clientezfm (CodigoCliente)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE FreteTransferenciaFilialRJ (
    id       INT NOT NULL AUTO_INCREMENT,
    Estado   CHAR(2) NOT NULL,
    AlFrete  DOUBLE NOT NULL DEFAULT 0,
    PRIMARY KEY (id),
    UNIQUE KEY ux_fretetransfrj_estado (Estado)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE CustoFixoFilialRJ (
    id         INT NOT NULL,
    CustoFixo  DOUBLE NOT NULL DEFAULT 0,
    PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------------------
-- Payment terms and customers
-- ---------------------------------------------------------------------------

CREATE TABLE prazo (
    codigo     INT NOT NULL AUTO_INCREMENT,
    descricao  VARCHAR(40) NOT NULL,
    juros      DOUBLE NOT NULL DEFAULT 0,
    parcelas   INT NOT NULL DEFAULT 1,
    ativo      CHAR(1) NOT NULL DEFAULT 'S',
    PRIMARY KEY (codigo),
    KEY ix_prazo_ativo (ativo, parcelas, descricao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Established customers keep the back office's ids (below 100000); customers inserted by the
-- client get server ids from 100001 on.
CREATE TABLE cliente (
    id                      BIGINT NOT NULL AUTO_INCREMENT,
    razao_social            VARCHAR(40) NULL,
    nome_fantasia           VARCHAR(20) NULL,
    cnpj                    VARCHAR(14) NULL,      -- CNPJ or CPF digits
    inscricao_estadual      VARCHAR(16) NULL,
    id_municipio            BIGINT NULL,           -- municipio.codigo (IBGE)
    estado                  CHAR(2) NULL,
    cep                     VARCHAR(10) NULL,
    bairro                  VARCHAR(20) NULL,
    endereco                VARCHAR(40) NULL,
    numero                  VARCHAR(10) NULL,
    fone                    VARCHAR(13) NULL,
    celular                 VARCHAR(13) NULL,
    fax                     VARCHAR(13) NULL,
    contato                 VARCHAR(20) NULL,
    email                   VARCHAR(80) NULL,
    email_nfe               VARCHAR(80) NULL,
    data_fundacao           DATE NULL,
    tributacao              VARCHAR(1) NULL,       -- "1" normal, "2" simples
    codigo_representante    INT NULL,
    codigo_prazo            INT NULL,
    tipo                    VARCHAR(1) NULL,       -- "D" = price list locked (Tambor), "A" = wholesale
    obs                     VARCHAR(250) NULL,
    tipo_pagamento          VARCHAR(1) NULL,
    porc_desconto_boleto    DOUBLE NULL DEFAULT 0,
    senha_lojavirtual       VARCHAR(20) NULL,
    status                  VARCHAR(1) NULL,
    codigo_tabela           INT NULL,
    exportado_mult          INT NULL DEFAULT 0,
    porc_desc_frete         DOUBLE NULL DEFAULT 0,
    val_min_ped_desc_frete  DOUBLE NULL DEFAULT 0,
    PorcAcrescimo           DOUBLE NULL DEFAULT 0,
    ConsumidorFinal         INT NULL DEFAULT 0,
    PRIMARY KEY (id),
    UNIQUE KEY ux_cliente_cnpj (cnpj),
    KEY ix_cliente_representante (codigo_representante, razao_social),
    -- a representative's customers in id order: "his first customer" without sorting them
    KEY ix_cliente_representante_id (codigo_representante),
    KEY ix_cliente_municipio (id_municipio)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 AUTO_INCREMENT=100001;

-- Margins of wholesale customers (source of viewClientesAtacado).
CREATE TABLE ClienteAtacadoMargem (
    fk_cliente_id   BIGINT NOT NULL,
    CustoFixo       DOUBLE NOT NULL DEFAULT 0,
    PedidoMinimo    DOUBLE NOT NULL DEFAULT 0,
    MargemFrete     DOUBLE NOT NULL DEFAULT 0,
    MargemComissao  DOUBLE NOT NULL DEFAULT 0,
    MargemPromotor  DOUBLE NOT NULL DEFAULT 0,
    PRIMARY KEY (fk_cliente_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE SQL SECURITY INVOKER VIEW viewClientesAtacado AS
SELECT a.id                    AS Codigo,
       a.razao_social          AS RazaoSocial,
       m.CustoFixo             AS CustoFixo,
       m.PedidoMinimo          AS pedidominimo,
       m.MargemFrete           AS margemfrete,
       m.MargemComissao        AS MargemComissao,
       m.MargemPromotor        AS MargemPromotor,
       IFNULL(a.porc_desconto_boleto, 0) AS DescontoBoleto
  FROM cliente a
 INNER JOIN ClienteAtacadoMargem m ON m.fk_cliente_id = a.id;

-- Sales history (last sale of a product to a customer).
CREATE TABLE hist_venda (
    id      BIGINT NOT NULL AUTO_INCREMENT,
    DATA    DATE NOT NULL,
    CODCLI  BIGINT NOT NULL,
    CODPRO  INT NOT NULL,
    QUANT   DOUBLE NOT NULL DEFAULT 0,
    UNIT    DOUBLE NOT NULL DEFAULT 0,
    PORCOM  DOUBLE NOT NULL DEFAULT 0,
    PRIMARY KEY (id),
    KEY ix_hist_venda_cli_pro (CODCLI, CODPRO, id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------------------
-- Products and price lists
-- ---------------------------------------------------------------------------

-- Logistics data of a product (per sales unit).
CREATE TABLE Produto (
    Codigo     INT NOT NULL,
    Descricao  VARCHAR(48) NOT NULL,
    un         VARCHAR(2) NULL,
    peso       DOUBLE NOT NULL DEFAULT 0,     -- kg
    Volume     DOUBLE NOT NULL DEFAULT 0,     -- m3
    PRIMARY KEY (Codigo)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE tabela (
    cod                         BIGINT NOT NULL AUTO_INCREMENT,
    id                          INT NOT NULL,          -- price-list code (tabela_RelRep.CODIGO_TABELA)
    codigo_produto              BIGINT NOT NULL,
    produto                     VARCHAR(48) NOT NULL,
    classificacao_fiscal        VARCHAR(10) NULL,
    un                          VARCHAR(2) NULL,
    v1                          DOUBLE NULL DEFAULT 0,
    v2                          DOUBLE NULL DEFAULT 0,
    v3                          DOUBLE NULL DEFAULT 0,
    v4                          DOUBLE NULL DEFAULT 0,
    c1                          DOUBLE NOT NULL DEFAULT 0,
    c2                          DOUBLE NOT NULL DEFAULT 0,
    c3                          DOUBLE NOT NULL DEFAULT 0,
    c4                          DOUBLE NOT NULL DEFAULT 0,
    l1                          DOUBLE NOT NULL DEFAULT 0,
    l2                          DOUBLE NOT NULL DEFAULT 0,
    l3                          DOUBLE NOT NULL DEFAULT 0,
    l4                          DOUBLE NOT NULL DEFAULT 0,
    custofixo                   DOUBLE NOT NULL DEFAULT 0,
    pis                         DOUBLE NOT NULL DEFAULT 0,
    cofins                      DOUBLE NOT NULL DEFAULT 0,
    ir                          DOUBLE NOT NULL DEFAULT 0,
    csll                        DOUBLE NOT NULL DEFAULT 0,
    verba                       DOUBLE NULL DEFAULT 0,
    frete                       DOUBLE NOT NULL DEFAULT 0,
    icms                        DOUBLE NOT NULL DEFAULT 0,
    alic_credito_icms           DOUBLE NULL DEFAULT 0,
    ipi                         DOUBLE NOT NULL DEFAULT 0,
    custo                       DOUBLE NOT NULL DEFAULT 0,
    CustoTTD01                  DOUBLE NULL DEFAULT 0,
    CustoMedioIncGel            DOUBLE NULL DEFAULT 0,
    tipo                        INT NULL,
    tipo_site                   INT NULL,
    submenu                     INT NULL,
    sequencia                   INT NULL,
    sequenciaTabela             INT NULL,
    quantidade                  INT NULL,              -- units per box
    imprime                     TINYINT(1) NULL DEFAULT 1,
    familia                     VARCHAR(30) NULL,
    vende_fracao                INT NOT NULL DEFAULT 0,
    iva_st                      DOUBLE NULL DEFAULT 0,
    estado                      CHAR(2) NULL,
    grupo_produtos              VARCHAR(50) NULL,
    libera_calculo_verba        INT NOT NULL DEFAULT 0,
    uf                          CHAR(2) NULL,
    LiberaVendaAbaixoTabela     INT NOT NULL DEFAULT 0,
    UsaTTD                      INT NOT NULL DEFAULT 0,
    versao                      INT NOT NULL DEFAULT 0,
    ValidaCliente               INT NOT NULL DEFAULT 0,
    TravaPreco                  INT NOT NULL DEFAULT 0,
    ProdutoIsentaCustoPromotor  INT NOT NULL DEFAULT 0,
    ativo                       INT NOT NULL DEFAULT 1,
    PRIMARY KEY (cod),
    UNIQUE KEY ux_tabela_lista_produto (id, codigo_produto),
    KEY ix_tabela_produto (codigo_produto),
    KEY ix_tabela_sequencia (id, sequenciaTabela),
    -- the product after this one in the list, and the lookup's order: without sorting the list
    KEY ix_tabela_lista_sequencia (id, sequencia),
    KEY ix_tabela_lista_tipo (id, tipo, sequencia)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE tabela_RelRep (
    ID             INT NOT NULL AUTO_INCREMENT,
    CODIGO_REP     INT NOT NULL,
    CODIGO_TABELA  INT NOT NULL,
    DESCRICAO      VARCHAR(100) NOT NULL,   -- starts with the state code of the list
    PRIMARY KEY (ID),
    UNIQUE KEY ux_tabela_relrep (CODIGO_REP, CODIGO_TABELA)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Work table of the price-list generation, one set of rows per representative.
CREATE TABLE TempTabela (
    id                       BIGINT NOT NULL AUTO_INCREMENT,
    IdRep                    INT NOT NULL,
    Codigo                   INT NULL,
    Produto                  VARCHAR(48) NULL,
    classificacao_fiscal     VARCHAR(10) NULL,
    Un                       VARCHAR(2) NULL,
    IvaSt                    DOUBLE NULL DEFAULT 0,
    Estado                   CHAR(2) NULL,
    Quantidade               INT NULL,
    v1                       DOUBLE NULL DEFAULT 0,
    v2                       DOUBLE NULL DEFAULT 0,
    v3                       DOUBLE NULL DEFAULT 0,
    v4                       DOUBLE NULL DEFAULT 0,
    Custo                    DOUBLE NULL DEFAULT 0,
    CustoTTD                 DOUBLE NULL DEFAULT 0,
    CustoMedioIncGel         DOUBLE NULL DEFAULT 0,
    c1                       DOUBLE NULL DEFAULT 0,
    c2                       DOUBLE NULL DEFAULT 0,
    c3                       DOUBLE NULL DEFAULT 0,
    c4                       DOUBLE NULL DEFAULT 0,
    l1                       DOUBLE NULL DEFAULT 0,
    l2                       DOUBLE NULL DEFAULT 0,
    l3                       DOUBLE NULL DEFAULT 0,
    l4                       DOUBLE NULL DEFAULT 0,
    CustoFixo                DOUBLE NULL DEFAULT 0,
    Icms                     DOUBLE NULL DEFAULT 0,
    Pis                      DOUBLE NULL DEFAULT 0,
    Cofins                   DOUBLE NULL DEFAULT 0,
    Ir                       DOUBLE NULL DEFAULT 0,
    Csll                     DOUBLE NULL DEFAULT 0,
    Frete                    DOUBLE NULL DEFAULT 0,
    Ipi                      DOUBLE NULL DEFAULT 0,
    PorcCustoPromotor        DOUBLE NULL DEFAULT 0,
    PorcComissaoSubordinada  DOUBLE NULL DEFAULT 0,
    tipo                     INT NULL,
    UsaTTD                   INT NULL DEFAULT 0,
    IVANormal                DOUBLE NULL DEFAULT 0,
    IvaSimples               DOUBLE NULL DEFAULT 0,
    PorcStNormal             DOUBLE NULL DEFAULT 0,
    PorcStSimples            DOUBLE NULL DEFAULT 0,
    PRIMARY KEY (id),
    KEY ix_temptabela_rep (IdRep, id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------------------
-- Carriers and freight tables
-- ---------------------------------------------------------------------------

CREATE TABLE PessoaTransportadora (
    id                             INT NOT NULL,
    Nome                           VARCHAR(40) NOT NULL,
    cnpj                           VARCHAR(14) NULL,
    tipoCalculofrete               INT NULL,   -- 2 by carrier, 3 by municipality
    tipoCalculoFreteModelo         INT NULL,   -- calculation model 1, 2 or 6
    fk_tipoCalculofrete            INT NULL,   -- same values under the back office's names
    fk_tipoCalculoFreteModelo_id   INT NULL,
    PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE PessoaRepresentanteTransportadora (
    id                          INT NOT NULL AUTO_INCREMENT,
    fk_PessoaRepresentante_id   INT NOT NULL,
    fk_PessoaTransportadora_id  INT NOT NULL,
    PRIMARY KEY (id),
    UNIQUE KEY ux_reptransp (fk_PessoaRepresentante_id, fk_PessoaTransportadora_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE TabelaTransportadora (
    id                          INT NOT NULL AUTO_INCREMENT,
    fk_PessoaTransportadora_id  INT NOT NULL,
    Descricao                   VARCHAR(60) NOT NULL,
    FreteMinimo                 DOUBLE NOT NULL DEFAULT 0,
    Gris                        DOUBLE NOT NULL DEFAULT 0,
    Porcentagem                 DOUBLE NOT NULL DEFAULT 0,
    ALIcms                      DOUBLE NOT NULL DEFAULT 0,
    PRIMARY KEY (id),
    KEY ix_tabtransp_transp (fk_PessoaTransportadora_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE MunicipiosTabelaTransportadora (
    id                          INT NOT NULL AUTO_INCREMENT,
    fk_TabelaTransportadora_id  INT NOT NULL,
    fk_Municipio_id             INT NOT NULL,   -- municipio.ID
    ativo                       INT NOT NULL DEFAULT 1,
    PRIMARY KEY (id),
    UNIQUE KEY ux_muntabtransp (fk_TabelaTransportadora_id, fk_Municipio_id),
    KEY ix_muntabtransp_mun (fk_Municipio_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Freight price agreed between a carrier and one customer.
CREATE TABLE TabelaPrecoTransportadoraPessoa (
    id                          INT NOT NULL AUTO_INCREMENT,
    fk_Pessoa_id                BIGINT NOT NULL,   -- cliente.id
    fk_PessoaTransportadora_id  INT NOT NULL,
    porcentagem                 DOUBLE NOT NULL DEFAULT 0,
    alicms                      DOUBLE NOT NULL DEFAULT 0,
    minimo                      DOUBLE NOT NULL DEFAULT 0,
    gris                        DOUBLE NOT NULL DEFAULT 0,
    PRIMARY KEY (id),
    UNIQUE KEY ux_tabprecotransppessoa (fk_Pessoa_id, fk_PessoaTransportadora_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- ---------------------------------------------------------------------------
-- Orders
-- ---------------------------------------------------------------------------

CREATE TABLE pedido (
    id                          BIGINT NOT NULL AUTO_INCREMENT,
    data_emissao                DATETIME NULL,
    data_transmissao            DATE NULL,
    data_capturaVortan          DATE NULL,
    id_cliente                  BIGINT NOT NULL,
    total                       DOUBLE NULL DEFAULT 0,
    desconto                    DOUBLE NULL DEFAULT 0,
    liquido                     DOUBLE NULL DEFAULT 0,
    tipo_pagamento              INT NULL,            -- 2 boleto, 1 other
    codigo_prazo                INT NULL,
    verba                       DOUBLE NULL DEFAULT 0,
    comissao                    DOUBLE NULL DEFAULT 0,
    porcentagem_comissao        DOUBLE NULL DEFAULT 0,
    observacao                  VARCHAR(120) NULL,   -- the order screen accepts 120 characters
    ObsCustoDescarga            VARCHAR(100) NULL,
    codigo_pedido_fornecedor    VARCHAR(200) NULL,
    calcula_st                  TINYINT(1) NULL DEFAULT 0,
    bonificado                  TINYINT(1) NULL DEFAULT 0,
    email_nfe                   VARCHAR(80) NULL,
    data_capturaM3              DATE NULL,
    status                      CHAR(1) NOT NULL DEFAULT 'G',
    status_mult                 INT NULL,
    mult_recebido               INT NULL,
    id_representante            BIGINT NOT NULL,
    i_doc                       TINYINT(1) NULL DEFAULT 0,
    filial                      INT NULL DEFAULT 0,
    isentacalverba              INT NULL DEFAULT 0,
    versao                      VARCHAR(10) NULL,
    EntregaDireta               INT NULL DEFAULT 0,
    IsentaCustoPromotorPedido   INT NULL DEFAULT 0,
    FreteContaCliente           INT NULL DEFAULT 0,
    PedidoZFM                   INT NULL DEFAULT 0,
    PedidoCETributacao          INT NULL DEFAULT 0,
    xxx                         VARCHAR(50) NULL,
    Peso                        DOUBLE NULL,
    VolumeM3                    DOUBLE NULL,
    IdTransportadoraFob         INT NULL DEFAULT 0,
    TransportadoraFob           VARCHAR(40) NULL,
    ManterPorcFrete             DOUBLE NULL DEFAULT 0,
    VlFreteFob                  DOUBLE NULL DEFAULT 0,
    aaa                         VARCHAR(10) NULL,
    PRIMARY KEY (id),
    KEY ix_pedido_rep_status (id_representante, status),
    KEY ix_pedido_cliente (id_cliente, status),
    KEY ix_pedido_emissao (id_representante, data_emissao)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE itens_pedido (
    id                      BIGINT NOT NULL AUTO_INCREMENT,
    id_pedido               BIGINT NOT NULL,
    codigo_produto          BIGINT NOT NULL,
    tabela                  INT NULL,
    codigo_item_tabela      INT NULL,
    quantidade              DOUBLE NULL DEFAULT 0,
    valor                   DOUBLE NULL DEFAULT 0,
    valor_desconto          DOUBLE NULL DEFAULT 0,
    porcentagem             DOUBLE NULL DEFAULT 0,
    p_comissao_subordinada  DOUBLE NULL DEFAULT 0,
    verba                   DOUBLE NULL DEFAULT 0,
    custo                   DOUBLE NULL DEFAULT 0,
    custo_fixo              DOUBLE NULL DEFAULT 0,
    icms                    DOUBLE NULL DEFAULT 0,
    alic_credito_icms       DOUBLE NULL DEFAULT 0,
    pis                     DOUBLE NULL DEFAULT 0,
    cofins                  DOUBLE NULL DEFAULT 0,
    ir                      DOUBLE NULL DEFAULT 0,
    csll                    DOUBLE NULL DEFAULT 0,
    frete                   DOUBLE NULL DEFAULT 0,
    promotor                DOUBLE NULL DEFAULT 0,
    desconto                DOUBLE NULL DEFAULT 0,
    p_desc_boleto           DOUBLE NULL DEFAULT 0,
    lucro                   DOUBLE NULL DEFAULT 0,
    p_lucro                 DOUBLE NULL DEFAULT 0,
    juros                   DOUBLE NULL DEFAULT 0,
    bonificado              INT NULL DEFAULT 0,
    BasePisCofins           DOUBLE NULL DEFAULT 0,
    PercRedBCIcms           DOUBLE NULL DEFAULT 0,
    UsaTTD                  INT NULL DEFAULT 0,
    classificacaoFiscal     INT NULL,
    ipi                     DOUBLE NULL DEFAULT 0,
    vlIpi                   DOUBLE NULL DEFAULT 0,
    VlSubTributaria         DOUBLE NULL DEFAULT 0,
    PRIMARY KEY (id),
    KEY ix_itens_pedido_pedido (id_pedido, codigo_produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE brinde (
    id              BIGINT NOT NULL AUTO_INCREMENT,
    id_pedido       BIGINT NOT NULL,
    codigo_produto  BIGINT NOT NULL,
    quantidade      DOUBLE NULL DEFAULT 0,
    valor           DOUBLE NULL DEFAULT 0,
    UsaTTD          INT NULL DEFAULT 0,
    PRIMARY KEY (id),
    KEY ix_brinde_pedido (id_pedido, codigo_produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE troca (
    id              BIGINT NOT NULL AUTO_INCREMENT,
    id_pedido       BIGINT NOT NULL,
    codigo_produto  BIGINT NOT NULL,
    motivo_troca    BIGINT NOT NULL,     -- 1 expired in good state, 2 damaged, 3 quality problem
    quantidade      DOUBLE NULL DEFAULT 0,
    PRIMARY KEY (id),
    KEY ix_troca_pedido (id_pedido, codigo_produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

-- Working items of the order being typed, one order per representative. A product appears at
-- most once per representative and bonus mark ("0" normal, "1" bonus order, "X" marked).
CREATE TABLE temp_itens_pedido (
    id                      BIGINT NOT NULL AUTO_INCREMENT,
    CODIGO                  INT NOT NULL,
    PRODUTO                 VARCHAR(50) NOT NULL,
    Classificao_Fiscal      VARCHAR(10) NULL,
    UN                      VARCHAR(2) NOT NULL,
    QUANTIDADE              DOUBLE NOT NULL,
    VALOR                   DOUBLE NOT NULL,
    DESCONTO                DOUBLE NULL DEFAULT 0,
    VERBA                   DOUBLE NOT NULL DEFAULT 0,
    CUSTO_FIXO              DOUBLE NOT NULL DEFAULT 0,
    P_COMISSAO              DOUBLE NOT NULL DEFAULT 0,
    CUSTO                   DOUBLE NOT NULL DEFAULT 0,
    CustoMedioIncGel        DOUBLE NULL DEFAULT 0,
    ICMS                    DOUBLE NULL DEFAULT 0,
    PercRedBCIcms           DOUBLE NULL DEFAULT 0,
    ALIC_CREDITO_ICMS       DOUBLE NULL DEFAULT 0,
    BasePisCofins           DOUBLE NULL DEFAULT 0,
    IPI                     DOUBLE NULL DEFAULT 0,
    VLIPI                   DOUBLE NULL DEFAULT 0,
    PIS                     DOUBLE NOT NULL DEFAULT 0,
    COFINS                  DOUBLE NOT NULL DEFAULT 0,
    IR                      DOUBLE NOT NULL DEFAULT 0,
    CSLL                    DOUBLE NOT NULL DEFAULT 0,
    FRETE                   DOUBLE NOT NULL DEFAULT 0,
    PROMOTOR                DOUBLE NOT NULL DEFAULT 0,
    P_COMISSAO_SUBORDINADA  DOUBLE NOT NULL DEFAULT 0,
    P_DESC_BOLETO           DOUBLE NOT NULL DEFAULT 0,
    p_DESC_PEDIDO           DOUBLE NOT NULL DEFAULT 0,
    P_LUCRO                 DOUBLE NOT NULL DEFAULT 0,
    MARKUP                  DOUBLE NOT NULL DEFAULT 0,
    LUCRO                   DOUBLE NOT NULL DEFAULT 0,
    JUROS                   DOUBLE NOT NULL DEFAULT 0,
    ID_REPRESENTANTE        INT NOT NULL,
    BONIFICADO              CHAR(1) NULL DEFAULT '0',
    CODIGO_TABELA           INT NULL,
    CODIGO_ITEM_TABELA      INT NULL,
    LIBERTA_CALCULO_VERBA   INT NULL DEFAULT 0,
    FAMILIA                 VARCHAR(30) NULL,
    VLSubTributaria         DOUBLE NULL DEFAULT 0,
    UsaTTD                  INT NULL DEFAULT 0,
    PRIMARY KEY (id),
    UNIQUE KEY ux_temp_itens_rep_produto_bonif (ID_REPRESENTANTE, CODIGO, BONIFICADO)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE temp_brinde (
    id              BIGINT NOT NULL AUTO_INCREMENT,
    id_rep          BIGINT NOT NULL,
    codigo_produto  BIGINT NOT NULL,
    produto         VARCHAR(50) NOT NULL,
    quantidade      DOUBLE NOT NULL,
    valor           DOUBLE NOT NULL,
    UsaTTD          INT NULL DEFAULT 0,
    PRIMARY KEY (id),
    KEY ix_temp_brinde_rep (id_rep, codigo_produto)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;

CREATE TABLE temp_troca (
    id                INT NOT NULL AUTO_INCREMENT,
    codigo            INT NOT NULL,
    produto           VARCHAR(50) NOT NULL,
    motivo            INT NOT NULL,
    quantidade        INT NOT NULL,
    id_representante  INT NOT NULL,
    PRIMARY KEY (id),
    KEY ix_temp_troca_rep (id_representante)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
