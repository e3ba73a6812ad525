// The desktop shell's bridge script defines this global in every page its web view loads.

/** Calls one of the shell's commands; resolves with its answer or rejects with its failure text. */
export type ShellInvoke = (command: string, args?: Record<string, unknown>) => Promise<unknown>;

declare global {
  interface Window {
    __SHELL_INTERNALS__?: { invoke?: unknown };
  }
}
