// The desktop shell's bridge script defines this global in every page its web view loads, before
// the page's own scripts run. Outside the shell (a plain browser) it is absent.

/** The name of the global object. */
export const SHELL_INTERNALS_NAME = '__SHELL_INTERNALS__';

/** Calls one of the shell's commands; resolves with its answer or rejects with its failure text. */
export type ShellInvoke = (command: string, args?: Record<string, unknown>) => Promise<unknown>;

/** The global object as the bridge script defines it. */
export interface ShellInternals {
  invoke: ShellInvoke;
  /** Keeps `callback` for the shell to call (events); answers its id. */
  transformCallback(callback: (data: unknown) => void): number;
  /** Forgets the callback with that id. */
  unregisterCallback(id: number): void;
}

declare global {
  interface Window {
    // Members are checked before use: the page may run anywhere.
    __SHELL_INTERNALS__?: { [Member in keyof ShellInternals]?: unknown };
  }
}
