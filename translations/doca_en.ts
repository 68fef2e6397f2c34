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
        <source>Atenção! Veículo não localizado. Verifique!</source>
        <translation>Attention! Vehicle not found. Please check!</translation>
    </message>
    <message>
        <source>Atenção! Veículo encontra-se Inativo no sistema. Verifique!</source>
        <translation>Attention! The Vehicle is Inactive in the system. Please check!</translation>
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
</TS>
