'use strict';
// Starts `kettrow --lsp` as the language server of the item and combination
// files of Stranded II mods. Everything else is vscode-languageclient's: the
// stdio transport (which adds --stdio), restarts after a crash, and the
// kettrow.trace.server setting. The workspace folders are the mods; the
// server finds their sys folders itself.

const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');
const { findServer } = require('./find-server');

const languageId = 'stranded2-inf';

let client;
let output;

function showStartError(problem) {
    const openSettings = 'Open Settings';
    vscode.window
        .showErrorMessage(
            `Kettrow: the language server could not be started: ${problem}. ` +
                'Set kettrow.path to the kettrow program.',
            openSettings,
        )
        .then((choice) => {
            if (choice === openSettings)
                vscode.commands.executeCommand('workbench.action.openSettings', 'kettrow.path');
        });
}

async function start(context) {
    const folders = vscode.workspace.workspaceFolders;
    const found = findServer({
        setting: vscode.workspace.getConfiguration('kettrow').get('path', ''),
        extensionPath: context.extensionPath,
        baseFolder: folders && folders.length > 0 ? folders[0].uri.fsPath : undefined,
    });
    if (found.command === undefined) {
        showStartError(found.problem);
        return;
    }
    output.appendLine(`Starting ${found.command} --lsp (found by ${found.from})`);
    const serverOptions = {
        command: found.command,
        args: ['--lsp'],
        transport: TransportKind.stdio,
    };
    const clientOptions = {
        documentSelector: [{ scheme: 'file', language: languageId }],
        // One channel for every client this extension starts, so that a
        // restart after a change of kettrow.path adds no second one.
        outputChannel: output,
    };
    let starting;
    try {
        starting = new LanguageClient('kettrow', 'Kettrow', serverOptions, clientOptions);
        client = starting;
        await starting.start();
    } catch (error) {
        if (client === starting) client = undefined;
        showStartError(`${found.command} (found by ${found.from}) failed: ${error.message || error}`);
    }
}

async function stop() {
    const running = client;
    client = undefined;
    if (running === undefined) return;
    try {
        await running.stop();
    } catch {
        // A client whose start failed has nothing to stop.
    }
}

function activate(context) {
    output = vscode.window.createOutputChannel('Kettrow');
    context.subscriptions.push(output);
    context.subscriptions.push(
        vscode.workspace.onDidChangeConfiguration(async (event) => {
            if (!event.affectsConfiguration('kettrow.path')) return;
            await stop();
            await start(context);
        }),
    );
    return start(context);
}

function deactivate() {
    return stop();
}

module.exports = { activate, deactivate };
