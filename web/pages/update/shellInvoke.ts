import type { ShellInvoke } from '../../desktop/internals';

/** The shell's command function, or null in a plain browser. */
export function getShellInvoke(): ShellInvoke | null {
  const internals = typeof window === 'undefined' ? undefined : window.__SHELL_INTERNALS__;
  const invoke = internals?.invoke;
  return typeof invoke === 'function' ? (invoke.bind(internals) as ShellInvoke) : null;
}

export function isDesktopShell(): boolean {
  return getShellInvoke() !== null;
}
