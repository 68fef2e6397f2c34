<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>Dialogs</name>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
</context>
<context>
    <name>ILabelOutput</name>
    <message>
        <source>Problemas ao acessar o arquivo de impressão</source>
        <translation>Problems accessing the print file</translation>
    </message>
    <message>
        <source>Impressão pela fila de impressão do sistema não disponível.</source>
        <translation>Printing through the system print queue is not available.</translation>
    </message>
    <message>
        <source>Problemas ao abrir conexão com a porta </source>
        <translation>Problems opening the connection to port </translation>
    </message>
    <message>
        <source> da impressora !</source>
        <translation> of the printer !</translation>
    </message>
</context>
<context>
    <name>ILabelSteps</name>
    <message>
        <source>Etapa de produção da etiqueta não disponível: </source>
        <translation>Label production step not available: </translation>
    </message>
</context>
<context>
    <name>TF_DevolucaoEntradaFisica</name>
    <message>
        <source>Entrada Física de Devoluções</source>
        <translation>Physical Receiving of Returns</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Abertos</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Recepção Encerradas</source>
        <translation>Receiving Closed</translation>
    </message>
    <message>
        <source>Processo Finalizado</source>
        <translation>Process Finished</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Localiza</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Boletim Ocorrência</source>
        <translation>Occurrence Bulletin</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Fantasia</source>
        <translation>Trade Name</translation>
    </message>
    <message>
        <source>Nota Devolução</source>
        <translation>Return Invoice</translation>
    </message>
    <message>
        <source>En&amp;cerrar</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Encerrar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Encerrar Entrada Física</source>
        <translation>Close Physical Receiving</translation>
    </message>
    <message>
        <source>Desfaz En&amp;cerrar</source>
        <translation>Undo &amp;Close</translation>
    </message>
    <message>
        <source>Desfaz Encerrar</source>
        <translation>Undo Close</translation>
    </message>
    <message>
        <source>Desfaz Encerramento Entrada Física</source>
        <translation>Undo Closing of Physical Receiving</translation>
    </message>
    <message>
        <source>Entrada Física de Devolução Encerrada !!!</source>
        <translation>Physical Receiving of Return Closed !!!</translation>
    </message>
    <message>
        <source>Será possível somente visualizar os dados.</source>
        <translation>The data can only be viewed.</translation>
    </message>
    <message>
        <source>.:: Informação ::.</source>
        <translation>.:: Information ::.</translation>
    </message>
    <message>
        <source>Não é permitido excluir uma Entrada Física de Devolução já encerrada!</source>
        <translation>A closed Physical Receiving of Return may not be deleted!</translation>
    </message>
    <message>
        <source>Atenção! Veículo não localizado. Verifique!</source>
        <translation>Attention! Vehicle not found. Please check!</translation>
    </message>
    <message>
        <source>Atenção! Veículo encontra-se Inativo no sistema. Verifique!</source>
        <translation>Attention! The Vehicle is Inactive in the system. Please check!</translation>
    </message>
    <message>
        <source>Atenção! É necessário informar o Boletim de Ocorrência.</source>
        <translation>Attention! The Occurrence Bulletin is required.</translation>
    </message>
    <message>
        <source>Atenção! Não é possível gravar a Entrada Física de Devoluções com a Data inferior a Data Entrada da Nota Fiscal! Nota Entrada </source>
        <translation>Attention! The Physical Receiving of Returns cannot be saved with a Date before the Entry Date of the Invoice! Entry Invoice </translation>
    </message>
    <message>
        <source> Data Entrada: </source>
        <translation> Entry Date: </translation>
    </message>
    <message>
        <source>. Verifique!</source>
        <translation>. Please check!</translation>
    </message>
    <message>
        <source>A Nota Entrada está divergente com esta Recepção Física! Verifique!</source>
        <translation>The Entry Invoice differs from this Physical Receiving! Please check!</translation>
    </message>
    <message>
        <source>Erro ao comunicar com o WebHooks </source>
        <translation>Error communicating with the WebHooks </translation>
    </message>
    <message>
        <source>Operação não permitida! Para encerrar a recepção devem haver itens recepcionados.</source>
        <translation>Operation not allowed! Closing the receiving requires received items.</translation>
    </message>
    <message>
        <source>Operação não permitida! Para encerrar a recepção todos Items da Devolucao, Precisam ter Etiquetas Lidas.</source>
        <translation>Operation not allowed! To close the receiving every Item of the Return must have its Labels Read.</translation>
    </message>
    <message>
        <source>Confirma encerramento ?</source>
        <translation>Confirm closing?</translation>
    </message>
    <message>
        <source>É necessário Encerrar os seguintes Pallets antes de Encerrar a Entrada Física: </source>
        <translation>The following Pallets must be Closed before Closing the Physical Receiving: </translation>
    </message>
    <message>
        <source>. Por favor, verifique!</source>
        <translation>. Please check!</translation>
    </message>
    <message>
        <source>Confirma desfazer encerramento ?</source>
        <translation>Confirm undoing the closing?</translation>
    </message>
    <message>
        <source>Não é possível desfazer o Encerramento, pois a Nota de Entrada já esta Fechada!</source>
        <translation>The Closing cannot be undone: the Entry Invoice is already Closed!</translation>
    </message>
    <message>
        <source>Não é possível desfazer o Encerramento, pois a Recepção Física foi gerada automaticamente pelo cadastro de Boletim de Ocorrência!</source>
        <translation>The Closing cannot be undone: the Physical Receiving was generated automatically by the Occurrence Bulletin registration!</translation>
    </message>
    <message>
        <source>Data inválida: %1. Verifique!</source>
        <translation>Invalid date: %1. Please check!</translation>
    </message>
</context>
<context>
    <name>TF_DevolucaoEntradaFisicaDetalhe</name>
    <message>
        <source>Detalhe Entrada Física de Devoluções</source>
        <translation>Physical Receiving of Returns Detail</translation>
    </message>
    <message>
        <source>Número</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Boletim de Ocorrência</source>
        <translation>Occurrence Bulletin</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Nota Devolução</source>
        <translation>Return Invoice</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Série</source>
        <translation>Series</translation>
    </message>
    <message>
        <source>Motorista/Entregador</source>
        <translation>Driver/Deliverer</translation>
    </message>
    <message>
        <source>Transportadora</source>
        <translation>Carrier</translation>
    </message>
    <message>
        <source>Veículo</source>
        <translation>Vehicle</translation>
    </message>
    <message>
        <source>Placa</source>
        <translation>Plate</translation>
    </message>
    <message>
        <source>Inclui Item</source>
        <translation>Add Item</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>No. Caixa</source>
        <translation>Box No.</translation>
    </message>
    <message>
        <source>SIF</source>
        <translation>SIF</translation>
    </message>
    <message>
        <source>Produção</source>
        <translation>Production</translation>
    </message>
    <message>
        <source>Pedido</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Cod.</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Atenção! Boletim de Ocorrência não encontrado ou não esta marcado que possui Recepção Física. Por favor, verifique!</source>
        <translation>Attention! Occurrence Bulletin not found or not marked for Physical Receiving. Please check!</translation>
    </message>
    <message>
        <source>Recepção Física já cadastrada para este Boletim de Ocorrência!</source>
        <translation>Physical Receiving already registered for this Occurrence Bulletin!</translation>
    </message>
    <message>
        <source>O Motivo da devolução informado neste item é referente a quebra de peso. Não é possível </source>
        <translation>The return Reason given for this item is a weight break. It is not possible </translation>
    </message>
    <message>
        <source>fazer a recepção física. Confirme este motivo nos itens do Boletim de Ocorrência!</source>
        <translation>to receive it physically. Confirm this reason in the items of the Occurrence Bulletin!</translation>
    </message>
    <message>
        <source>A recepção de produtos não está disponível.</source>
        <translation>Product receiving is not available.</translation>
    </message>
</context>
<context>
    <name>TF_DevolucaoEntradaFisicaDetalheProduto</name>
    <message>
        <source>Detalhe Entrada Física de Devoluções</source>
        <translation>Returns Physical Entry Detail</translation>
    </message>
    <message>
        <source> - Estação de Trabalho: </source>
        <translation> - Workstation: </translation>
    </message>
    <message>
        <source>Balança</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>Scanner</source>
        <translation>Scanner</translation>
    </message>
    <message>
        <source>&amp;Carregar GRF</source>
        <translation>&amp;Load GRF</translation>
    </message>
    <message>
        <source>Carregar GRF</source>
        <translation>Load GRF</translation>
    </message>
    <message>
        <source>Confirma Peso</source>
        <translation>Confirm Weight</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Qtde</source>
        <translation>Qty</translation>
    </message>
    <message>
        <source>No. Caixa</source>
        <translation>Box No.</translation>
    </message>
    <message>
        <source>SIF</source>
        <translation>SIF</translation>
    </message>
    <message>
        <source>Produção</source>
        <translation>Production</translation>
    </message>
    <message>
        <source>Forma Entrada</source>
        <translation>Entry Form</translation>
    </message>
    <message>
        <source>Destino</source>
        <translation>Destination</translation>
    </message>
    <message>
        <source>Pesagens</source>
        <translation>Weighings</translation>
    </message>
    <message>
        <source>Itens</source>
        <translation>Items</translation>
    </message>
    <message>
        <source>Etiquetas</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>Atenção! Filtros Dinâmicos Desabilitados, clique com o botão direito do mouse para ativá-lo!</source>
        <translation>Attention! Dynamic filters disabled, right-click to enable them!</translation>
    </message>
    <message>
        <source>A configuração do leitor</source>
        <translation>The reader settings</translation>
    </message>
    <message>
        <source>O carregamento de pacotes GRF</source>
        <translation>Loading GRF packages</translation>
    </message>
    <message>
        <source>A exclusão de itens</source>
        <translation>Removing items</translation>
    </message>
    <message>
        <source>A paletização</source>
        <translation>Palletizing</translation>
    </message>
    <message>
        <source> ainda não está disponível.</source>
        <translation> is not available yet.</translation>
    </message>
    <message>
        <source>Operação não permitida para a Versão 2 de Controle de Estoque!</source>
        <translation>Operation not allowed for Stock Control Version 2!</translation>
    </message>
    <message>
        <source>O Produto </source>
        <translation>Product </translation>
    </message>
    <message>
        <source> está configurado como Movimentação Produto Autmático Sem código de Barras, será possível utilizar somente a opção Balança!</source>
        <translation> is set up as Automatic Product Movement Without Barcode, only the Scale option can be used!</translation>
    </message>
    <message>
        <source>Motivo de Devolução não cadastrado no Sistema!</source>
        <translation>Return reason not registered in the System!</translation>
    </message>
    <message>
        <source>&lt; Nenhum &gt;</source>
        <translation>&lt; None &gt;</translation>
    </message>
    <message>
        <source>Idioma informado não encontrado!</source>
        <translation>Language not found!</translation>
    </message>
    <message>
        <source>Atenção! Almoxarifado não cadastrado ou inativo no sistema! </source>
        <translation>Attention! Store room not registered or inactive in the system! </translation>
    </message>
    <message>
        <source>Produto não cadastrado como carne com osso!</source>
        <translation>Product not registered as bone-in meat!</translation>
    </message>
    <message>
        <source>O Produto escolhido não é um Produto de Composição!</source>
        <translation>The chosen product is not a Composition Product!</translation>
    </message>
    <message>
        <source>Atenção! Usuário sem permissão para Expedição Manual!!</source>
        <translation>Attention! User without permission for Manual Shipping!!</translation>
    </message>
    <message>
        <source>Não foi possível abrir a porta de comunicação: </source>
        <translation>Could not open the communication port: </translation>
    </message>
    <message>
        <source>O registro de itens ainda não está disponível.</source>
        <translation>Item recording is not available yet.</translation>
    </message>
    <message>
        <source>Balança não conectada</source>
        <translation>Scale not connected</translation>
    </message>
    <message>
        <source>Erro na Rotina de Pesagem Genérica. Erro:</source>
        <translation>Error in the Generic Weighing Routine. Error:</translation>
    </message>
    <message>
        <source>Boletim de Ocorrência</source>
        <translation>Occurrence Bulletin</translation>
    </message>
    <message>
        <source>Devolução - Entrada Física</source>
        <translation>Return - Physical Entry</translation>
    </message>
    <message>
        <source>Etiqueta</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Paletizar</source>
        <translation>Palletize</translation>
    </message>
    <message>
        <source>Porta Impressora</source>
        <translation>Printer Port</translation>
    </message>
    <message>
        <source>Imprimir Etiqueta</source>
        <translation>Print Label</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Quantidade Peças</source>
        <translation>Piece Count</translation>
    </message>
    <message>
        <source>Data Produção</source>
        <translation>Production Date</translation>
    </message>
    <message>
        <source>Data Abate</source>
        <translation>Slaughter Date</translation>
    </message>
    <message>
        <source>Data Validade</source>
        <translation>Expiry Date</translation>
    </message>
    <message>
        <source>Almoxarifado</source>
        <translation>Store Room</translation>
    </message>
    <message>
        <source>Idioma</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Peso Bruto</source>
        <translation>Gross Weight</translation>
    </message>
    <message>
        <source>Tara</source>
        <translation>Tare</translation>
    </message>
    <message>
        <source>Líquido</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>Aguardando Pesagem...</source>
        <translation>Waiting for Weighing...</translation>
    </message>
    <message>
        <source>F5 - &amp;Confirma</source>
        <translation>F5 - &amp;Confirm</translation>
    </message>
    <message>
        <source>Pesagem Automática</source>
        <translation>Automatic Weighing</translation>
    </message>
    <message>
        <source>Gancheira</source>
        <translation>Hook Rack</translation>
    </message>
    <message>
        <source>Etiq. Pallet</source>
        <translation>Pallet Label</translation>
    </message>
    <message>
        <source>CodBar</source>
        <translation>Barcode</translation>
    </message>
    <message>
        <source>Exclui Item</source>
        <translation>Remove Item</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>A paletização ainda não está disponível.</source>
        <translation>Palletizing is not available yet.</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical information</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida. Feche a tela e tente novamente.</source>
        <translation>The connection to the database was lost. Close the screen and try again.</translation>
    </message>
    <message>
        <source>Sem conexão com o banco de dados.</source>
        <translation>No connection to the database.</translation>
    </message>
</context>
<context>
    <name>TF_ImpressaoEtiquetaInternaGRF</name>
    <message>
        <source>Selecionar Pacotes GRF</source>
        <translation>Select GRF Packages</translation>
    </message>
    <message>
        <source>&amp;Arquivos</source>
        <translation>&amp;Files</translation>
    </message>
    <message>
        <source>Envia .GRF para a Impressora</source>
        <translation>Sends .GRF to the Printer</translation>
    </message>
    <message>
        <source>&amp;Porta</source>
        <translation>&amp;Port</translation>
    </message>
    <message>
        <source>Porta Impressora</source>
        <translation>Printer Port</translation>
    </message>
    <message>
        <source>Pacotes</source>
        <translation>Packages</translation>
    </message>
    <message>
        <source>Layouts Utilizados</source>
        <translation>Layouts in Use</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>Código Pacote</source>
        <translation>Package Code</translation>
    </message>
    <message>
        <source>Descrição Pacote</source>
        <translation>Package Description</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>The printer port was not selected!</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um pacote com arquivo!</source>
        <translation>At least one package with a file must be selected!</translation>
    </message>
</context>
<context>
    <name>TF_ImpressaoEtiquetaInternaGRF_Enviar</name>
    <message>
        <source>Selecionar Arquivos</source>
        <translation>Select Files</translation>
    </message>
    <message>
        <source>&amp;Enviar</source>
        <translation>&amp;Send</translation>
    </message>
    <message>
        <source>Envia .GRF para a Impressora</source>
        <translation>Sends .GRF to the Printer</translation>
    </message>
    <message>
        <source>Arquivo GRF</source>
        <translation>GRF File</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Pacote</source>
        <translation>Package</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>É Necessário selecionar ao menos um arquivo!</source>
        <translation>At least one file must be selected!</translation>
    </message>
    <message>
        <source>Porta inválida! (</source>
        <translation>Invalid port! (</translation>
    </message>
    <message>
        <source>FALHA: Acesso Negado. Arquivo </source>
        <translation>FAILURE: Access Denied. File </translation>
    </message>
    <message>
        <source>Falhou</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>SUCESSO: Arquivo </source>
        <translation>SUCCESS: File </translation>
    </message>
    <message>
        <source> OK!</source>
        <translation> OK!</translation>
    </message>
    <message>
        <source>Enviado com sucesso!</source>
        <translation>Sent successfully!</translation>
    </message>
    <message>
        <source>FALHA: </source>
        <translation>FAILURE: </translation>
    </message>
    <message>
        <source>. Arquivo </source>
        <translation>. File </translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído com falhas, verifique e tente novamente!</source>
        <translation>Sending finished with failures, check and try again!</translation>
    </message>
    <message>
        <source>Procedimento de Envio concluído!</source>
        <translation>Sending finished!</translation>
    </message>
</context>
<context>
    <name>TF_ImpressaoEtiquetasMensagem</name>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>TF_MensagemPadrao</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal2</name>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5</name>
    <message>
        <source>Iniciado</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Containing</translation>
    </message>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>&amp;Tabela</source>
        <translation>&amp;Table</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lower case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Localizar</source>
        <translation>Find</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaGlobal5Report</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
</context>
<context>
    <name>TF_PortaImpressao</name>
    <message>
        <source>Porta Impressão</source>
        <translation>Printer Port</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Confirma a Porta de Impressão</source>
        <translation>Confirms the Printer Port</translation>
    </message>
    <message>
        <source>Porta</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>A porta de impressão não foi selecionada!</source>
        <translation>The printer port was not selected!</translation>
    </message>
    <message>
        <source>Não foi possível gravar a porta de impressão em </source>
        <translation>Could not save the printer port in </translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting Inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Accounting Inconsistencies Report</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Page:</translation>
    </message>
</context>
<context>
    <name>TF_SelecionarBalanca</name>
    <message>
        <source>Balanças</source>
        <translation>Scales</translation>
    </message>
    <message>
        <source>Balança</source>
        <translation>Scale</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Selecionar Balança</source>
        <translation>Select Scale</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
</context>
<context>
    <name>TField</name>
    <message>
        <source>&apos;%1&apos; não é uma data válida.</source>
        <translation>&apos;%1&apos; is not a valid date.</translation>
    </message>
    <message>
        <source>Valor informado excede o tamanho do campo.</source>
        <translation>The value entered exceeds the size of the field.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um número válido.</source>
        <translation>&apos;%1&apos; is not a valid number.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é um valor inteiro válido.</source>
        <translation>&apos;%1&apos; is not a valid integer value.</translation>
    </message>
    <message>
        <source>O registro foi alterado ou excluído por outro usuário. Os dados foram recarregados; verifique e repita a operação.</source>
        <translation>The record was changed or deleted by another user. The data was reloaded; check it and repeat the operation.</translation>
    </message>
    <message>
        <source>O registro está em uso em outro terminal. Aguarde alguns instantes e tente novamente.</source>
        <translation>The record is in use on another terminal. Wait a moment and try again.</translation>
    </message>
</context>
<context>
    <name>TGeraEtiquetaTesteira</name>
    <message>
        <source>Etiquetas : 1 de </source>
        <translation>Labels : 1 of </translation>
    </message>
    <message>
        <source>Etiquetas Impressas: </source>
        <translation>Labels Printed: </translation>
    </message>
    <message>
        <source> de </source>
        <translation> of </translation>
    </message>
    <message>
        <source>Problemas com a impressão da Etiqueta Pallet!</source>
        <translation>Problems printing the Pallet Label!</translation>
    </message>
    <message>
        <source>Verifique a existência do Layout Informado(</source>
        <translation>Check that the given Layout exists(</translation>
    </message>
    <message>
        <source>Não foi possível criar a pasta </source>
        <translation>Could not create the folder </translation>
    </message>
    <message>
        <source>Arquivo de impressão já existe: </source>
        <translation>Print file already exists: </translation>
    </message>
    <message>
        <source>O Layout Informado(</source>
        <translation>The given Layout(</translation>
    </message>
    <message>
        <source>) encontra-se inativo! Por favor, verifique!</source>
        <translation>) is inactive! Please check!</translation>
    </message>
    <message>
        <source>Etiqueta não impressa, faça a pesagem novamente.Layout (</source>
        <translation>Label not printed, weigh again.Layout (</translation>
    </message>
    <message>
        <source>) ! Parametros: </source>
        <translation>) ! Parameters: </translation>
    </message>
    <message>
        <source>Total parametros: </source>
        <translation>Total parameters: </translation>
    </message>
    <message>
        <source>Não foi possível criar o arquivo de impressão </source>
        <translation>Could not create the print file </translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo de impressão </source>
        <translation>Could not write the print file </translation>
    </message>
    <message>
        <source>Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !</source>
        <translation>Error Printing Label. Check the Print Layout !</translation>
    </message>
</context>
<context>
    <name>TParametrosEtiquetaList</name>
    <message>
        <source>Atenção Problemas no parâmetro </source>
        <translation>Attention Problems in parameter </translation>
    </message>
    <message>
        <source> com valor </source>
        <translation> with value </translation>
    </message>
    <message>
        <source> e tipo de dados </source>
        <translation> and data type </translation>
    </message>
    <message>
        <source>Layout Etiqueta (</source>
        <translation>Label Layout (</translation>
    </message>
    <message>
        <source>) não localizado. Por favor verifique.</source>
        <translation>) not found. Please check.</translation>
    </message>
    <message>
        <source>O campo Comando SQL do Layout Etiqueta (</source>
        <translation>The SQL Command field of Label Layout (</translation>
    </message>
    <message>
        <source>) está vazio. Por favor verifique.</source>
        <translation>) is empty. Please check.</translation>
    </message>
    <message>
        <source>O campo Código ZPL </source>
        <translation>The ZPL Code </translation>
    </message>
    <message>
        <source> do Layout Etiqueta (</source>
        <translation> field of Label Layout (</translation>
    </message>
    <message>
        <source>Resolução da impressora (</source>
        <translation>Printer resolution (</translation>
    </message>
    <message>
        <source>) inválida para o Layout Etiqueta (</source>
        <translation>) is invalid for Label Layout (</translation>
    </message>
    <message>
        <source>). Por favor verifique.</source>
        <translation>). Please check.</translation>
    </message>
    <message>
        <source>Parâmetro (</source>
        <translation>Parameter (</translation>
    </message>
    <message>
        <source>) informado no SQL do Layout de Etiqueta (</source>
        <translation>) given in the SQL of Label Layout (</translation>
    </message>
    <message>
        <source>) não previsto na Rotina de Impressão</source>
        <translation>) not provided for by the Printing Routine</translation>
    </message>
    <message>
        <source>O Comando SQL do Layout Etiqueta (</source>
        <translation>The SQL Command of Label Layout (</translation>
    </message>
    <message>
        <source>) não retornou dados. Etiqueta não impressa.</source>
        <translation>) returned no data. Label not printed.</translation>
    </message>
</context>
<context>
    <name>U_ImpressaoEtiquetas</name>
    <message>
        <source>Problemas ao abrir conexão com a porta </source>
        <translation>Problems opening the connection to port </translation>
    </message>
    <message>
        <source> da impressora !</source>
        <translation> of the printer !</translation>
    </message>
    <message>
        <source>Problemas ao abrir a porta </source>
        <translation>Problems opening port </translation>
    </message>
    <message>
        <source>Problemas ao enviar dados para a impressora !</source>
        <translation>Problems sending data to the printer !</translation>
    </message>
    <message>
        <source>Problemas ao fechar a conexão com a impressora !</source>
        <translation>Problems closing the connection to the printer !</translation>
    </message>
    <message>
        <source>Biblioteca de impressão (CUPS) não disponível!</source>
        <translation>Printing library (CUPS) not available!</translation>
    </message>
    <message>
        <source>Problemas ao acessar o arquivo de impressão</source>
        <translation>Problems accessing the print file</translation>
    </message>
    <message>
        <source>Problemas ao ler o arquivo de impressão</source>
        <translation>Problems reading the print file</translation>
    </message>
    <message>
        <source>Código Técnico do Erro =&gt; </source>
        <translation>Technical Error Code =&gt; </translation>
    </message>
    <message>
        <source>Impressora Padrão não localizada !</source>
        <translation>Default Printer not found !</translation>
    </message>
    <message>
        <source>Caso não exista impressora Padrão Instale uma ou use impressão diretamente para porta da Impressora selecionando por exemplo a porta</source>
        <translation>If there is no Default printer, install one or print directly to the Printer&apos;s port by selecting, for example, the port</translation>
    </message>
    <message>
        <source>Problemas ao adicionar a impressão na fila de Impressão!</source>
        <translation>Problems adding the print job to the Print queue!</translation>
    </message>
    <message>
        <source>Problemas ao transferir dados da impressão para fila de Impressão!</source>
        <translation>Problems transferring the print data to the Print queue!</translation>
    </message>
    <message>
        <source>Problemas ao escalonar impressão na fila de Impressão!</source>
        <translation>Problems scheduling the print job in the Print queue!</translation>
    </message>
</context>
<context>
    <name>doca::EventGuard</name>
    <message>
        <source>Erro desconhecido.</source>
        <translation>Unknown error.</translation>
    </message>
</context>
<context>
    <name>doca::TF_DetailGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Gravar e inserir um registro</source>
        <translation>Save and insert a record</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Gravar e fechar a tela</source>
        <translation>Save and close the screen</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modify</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Deseja excluir registro?</source>
        <translation>Delete the record?</translation>
    </message>
    <message>
        <source>Dados alterados. Deseja gravar o registro?</source>
        <translation>Data changed. Save the record?</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida. As alterações não gravadas foram descartadas.</source>
        <translation>The connection to the database was lost. Unsaved changes were discarded.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida.</source>
        <translation>The connection to the database was lost.</translation>
    </message>
</context>
<context>
    <name>doca::TF_EntryGrid5</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>Cria um novo registro</source>
        <translation>Creates a new record</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Alter</translation>
    </message>
    <message>
        <source>Altera o registro corrente</source>
        <translation>Alters the current record</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Exclui o registro corrente</source>
        <translation>Deletes the current record</translation>
    </message>
    <message>
        <source>&amp;Localiza</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>&amp;Pesquisa</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation>Filters the data</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation>Prints the checking report</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a janela</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Listagem </source>
        <translation>Listing </translation>
    </message>
</context>
<context>
    <name>doca::TF_FiltroGlobal2</name>
    <message>
        <source>Filtro</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Selection Criteria</translation>
    </message>
    <message>
        <source>Campo</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Operador</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Data Inválida!
<byte value="xd"/>Formato válido : DD/MM/AAAA</source>
        <translation>Invalid Date!
<byte value="xd"/>Valid format : DD/MM/YYYY</translation>
    </message>
    <message>
        <source>Erro no Critério de Seleção!</source>
        <translation>Error in the Selection Criteria!</translation>
    </message>
</context>
<context>
    <name>doca::TF_Relatorio_Default5</name>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Título do Relatório</source>
        <translation>Report Title</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Page:</translation>
    </message>
    <message>
        <source>Não foi possível imprimir o relatório.</source>
        <translation>The report could not be printed.</translation>
    </message>
</context>
<context>
    <name>doca::TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Close the screen</translation>
    </message>
</context>
<context>
    <name>TF_VisualizaEtiqueta</name>
    <message>
        <source>Visualizar</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Nenhuma etiqueta (^XA ... ^XZ) no texto.</source>
        <translation>No label (^XA ... ^XZ) in the text.</translation>
    </message>
    <message>
        <source>%1 etiqueta(s), %2 cópia(s), %3 dpi</source>
        <translation>%1 label(s), %2 copy(ies), %3 dpi</translation>
    </message>
    <message>
        <source>Comandos não desenhados: %1</source>
        <translation>Commands not drawn: %1</translation>
    </message>
    <message>
        <source>O Layout Etiqueta (%1) não tem Código ZPL para %2 dpi.</source>
        <translation>Label Layout (%1) has no ZPL Code for %2 dpi.</translation>
    </message>
</context>
<context>
    <name>TLeituraGS1</name>
    <message>
        <source>Leitura GS1 incompleta: o AI (%1) terminou antes do seu tamanho.</source>
        <translation>Incomplete GS1 reading: AI (%1) ended before its length.</translation>
    </message>
    <message>
        <source>Leitura GS1 inválida: %1.</source>
        <translation>Invalid GS1 reading: %1.</translation>
    </message>
    <message>
        <source>o AI (%1) está vazio</source>
        <translation>AI (%1) is empty</translation>
    </message>
    <message>
        <source>o AI (%1) passa de %2 caracteres</source>
        <translation>AI (%1) is longer than %2 characters</translation>
    </message>
    <message>
        <source>caractere não permitido no AI (%1)</source>
        <translation>character not allowed in AI (%1)</translation>
    </message>
    <message>
        <source>o AI (%1) aparece duas vezes com valores diferentes</source>
        <translation>AI (%1) appears twice with different values</translation>
    </message>
    <message>
        <source>a leitura termina no meio de um AI</source>
        <translation>the reading ends in the middle of an AI</translation>
    </message>
    <message>
        <source>esperava um AI na posição %1</source>
        <translation>an AI was expected at position %1</translation>
    </message>
    <message>
        <source>AI (%1) desconhecido na leitura GS1.</source>
        <translation>Unknown AI (%1) in the GS1 reading.</translation>
    </message>
    <message>
        <source>nenhum AI na leitura</source>
        <translation>no AI in the reading</translation>
    </message>
    <message>
        <source>esperava um AI entre parênteses na posição %1</source>
        <translation>an AI in parentheses was expected at position %1</translation>
    </message>
    <message>
        <source>data inexistente no AI (%1)</source>
        <translation>non-existent date in AI (%1)</translation>
    </message>
    <message>
        <source>data incompleta no AI (%1)</source>
        <translation>incomplete date in AI (%1)</translation>
    </message>
    <message>
        <source>leitura vazia</source>
        <translation>empty reading</translation>
    </message>
    <message>
        <source>Dígito verificador do GTIN (01) %1 não confere: leitura incorreta.</source>
        <translation>The check digit of GTIN (01) %1 does not match: misread.</translation>
    </message>
    <message>
        <source>Dígito verificador do SSCC (00) %1 não confere: leitura incorreta.</source>
        <translation>The check digit of SSCC (00) %1 does not match: misread.</translation>
    </message>
</context>
</TS>
