import { afterEach, describe, expect, it, vi } from 'vitest';
import { isDesktopShell } from './shellInvoke';
import { checkForUpdate, installUpdate } from './updateClient';

type Answer = unknown | (() => Promise<unknown>);

/** Installs a shell whose commands answer from the table (a function answers by its promise). */
function installShell(answers: Record<string, Answer[]>) {
  const invoke = vi.fn(function (this: unknown, command: string) {
    const next = answers[command]?.shift();
    return typeof next === 'function' ? (next as () => Promise<unknown>)() : Promise.resolve(next);
  });
  window.__SHELL_INTERNALS__ = { invoke };
  return invoke;
}

afterEach(() => {
  delete window.__SHELL_INTERNALS__;
});

const NOT_AVAILABLE = { available: false, current: '0.2.15-web' };

describe('shell detection', () => {
  it.each([
    ['no internals', undefined, false],
    ['internals without invoke', {}, false],
    ['an invoke that is no function', { invoke: 'x' }, false],
    ['an invoke function', { invoke: () => Promise.resolve() }, true],
  ])('%s', (_name, internals, expected) => {
    window.__SHELL_INTERNALS__ = internals;
    expect(isDesktopShell()).toBe(expected);
  });
});

describe('checkForUpdate', () => {
  it('answers the page version outside the shell', async () => {
    expect(await checkForUpdate()).toEqual(NOT_AVAILABLE);
  });

  it('passes the shell answer on unchanged', async () => {
    const found = { available: true, current: '0.2.15', notes: 'n', version: '0.2.16' };
    const invoke = installShell({ update_check: [found] });
    expect(await checkForUpdate()).toEqual(found);
    expect(invoke).toHaveBeenCalledWith('update_check');
  });

  it.each([
    [{ available: 'true', version: '0.2.16' }, { available: false, version: '0.2.16' }],
    [
      { available: true, current: 7, version: { v: '0.2.16' }, notes: ['修复'] },
      { available: true, current: '7' },
    ],
    ['0.2.16', { available: false }],
  ])('reads the check answer %j field by field', async (answer, expected) => {
    installShell({ update_check: [answer] });
    expect(await checkForUpdate()).toStrictEqual(expected);
  });

  it.each([
    ['an empty answer', null],
    ['a rejection', () => Promise.reject('OFFLINE: 更新检查失败: timeout')],
  ])('turns %s into nothing available', async (_name, answer) => {
    installShell({ update_check: [answer] });
    expect(await checkForUpdate()).toEqual(NOT_AVAILABLE);
  });
});

describe('installUpdate', () => {
  it('checks again before installing and passes the install answer on', async () => {
    const invoke = installShell({
      update_check: [{ available: true, version: '0.2.16' }],
      update_install: [{ started: true, version: '0.2.16' }],
    });
    expect(await installUpdate()).toEqual({ started: true, version: '0.2.16' });
    expect(invoke.mock.calls.map(([command]) => command)).toEqual(['update_check', 'update_install']);
  });

  it.each([
    ['outside the shell', null, '当前不在桌面客户端中，请用安装好的桌面端更新'],
    ['when the new check finds nothing', { update_check: [{ available: false }] }, '新版本已不可用或已是最新，请稍后重试'],
    [
      'with the first 120 characters of a rejection text',
      { update_check: [{ available: true }], update_install: [() => Promise.reject('R'.repeat(200))] },
      `更新失败：${'R'.repeat(120)}`,
    ],
    ['with an empty error when the install answers nothing', { update_check: [{ available: true }], update_install: [null] }, ''],
    [
      "with a rejection's message",
      { update_check: [() => Promise.reject(new Error('RUNTIME: updater 不可用: x'))] },
      '更新失败：RUNTIME: updater 不可用: x',
    ],
    [
      'with the text form of a rejection without a message',
      { update_check: [() => Promise.reject(new Error(''))] },
      '更新失败：Error',
    ],
    [
      'with an empty error when the install answers a started that is no flag and an error object',
      { update_check: [{ available: true }], update_install: [{ started: 'yes', error: { code: 1 } }] },
      '',
    ],
    [
      'when the check answers an available that is a text',
      { update_check: [{ available: 'true' }] },
      '新版本已不可用或已是最新，请稍后重试',
    ],
  ])('fails %s', async (_name, answers, error) => {
    if (answers) installShell(answers);
    expect(await installUpdate()).toEqual({ started: false, error });
  });
});
