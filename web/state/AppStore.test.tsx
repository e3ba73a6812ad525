import { act, renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { APP_STATE_KEY, GREETING, parseStoredAppState } from './appState';
import { AppProvider, useApp, type AppStore } from './AppStore';
import type { Enterprise } from './types';

const acme: Enterprise = {
  id: 'e1',
  name: '示例科技有限公司',
  short: '示例科技',
  industry: '软件',
  size: '50-200人',
};
const wrapper = ({ children }: { children: ReactNode }) => <AppProvider>{children}</AppProvider>;
const renderStore = () => renderHook(() => useApp(), { wrapper });
const stored = () => JSON.parse(localStorage.getItem(APP_STATE_KEY) ?? 'null');

describe('loading stored state', () => {
  it.each([
    ['nothing stored', null],
    ['null', 'null'],
    ['not JSON', '{oops'],
    ['only a user', JSON.stringify({ user: { phone: '13800001111', enterprise: acme } })],
    ['an array', '[1,2]'],
  ])('%s gives the defaults', (_case, text) => {
    expect(parseStoredAppState(text)).toEqual({
      user: null,
      wf: { stageIndex: 0, cycle: 1, reviews: [] },
      chat: [GREETING],
    });
  });

  it('overlays the defaults with the stored fields and keeps unknown ones', () => {
    const wf = { stageIndex: 2, cycle: 1, reviews: [] };
    expect(parseStoredAppState(JSON.stringify({ wf, theme: 'dark' }))).toEqual({
      user: null,
      wf,
      chat: [GREETING],
      theme: 'dark',
    });
  });

  it('replaces only the fields of the wrong shape', () => {
    const user = { phone: '13800001111', enterprise: acme, department: '研发', name: '张三', role: 'member' };
    const state = parseStoredAppState(JSON.stringify({ user, wf: 'broken', chat: 'also broken' }));
    expect(state).toEqual({ user, wf: { stageIndex: 0, cycle: 1, reviews: [] }, chat: [GREETING] });
    const badUser = parseStoredAppState(
      JSON.stringify({ user: { name: 'x' }, wf: { stageIndex: 9, cycle: 1, reviews: [] } }),
    );
    expect(badUser.user).toBeNull();
    expect(badUser.wf.stageIndex).toBe(0);
  });

  it.each([
    ['no enterprise field', {}],
    ['a null enterprise', { enterprise: null }],
  ])('keeps a stored user with %s signed in, without an enterprise', (_case, enterprise) => {
    const user = {
      phone: '13800001111',
      department: '',
      name: '平台运维',
      role: 'platform_admin',
      ...enterprise,
    };
    const wf = { stageIndex: 0, cycle: 1, reviews: [] };
    expect(parseStoredAppState(JSON.stringify({ user, wf })).user).toEqual({ ...user, enterprise: null });
  });

  it('drops only the malformed chat lines', () => {
    const good = [GREETING, { id: 'm2', role: 'user', text: '做个门户', time: '10:00' }];
    const chat = [good[0], { id: 'm9', role: 'user' }, 'text', null, good[1], { role: 'bot', text: 'x' }];
    const wf = { stageIndex: 0, cycle: 1, reviews: [] };
    expect(parseStoredAppState(JSON.stringify({ wf, chat })).chat).toEqual(good);
  });

  const wf = { stageIndex: 0, cycle: 1, reviews: [] };
  const blankEnterprise = { id: '', name: '', short: '', industry: '', size: '' };
  it.each([
    ['a user that is no record', 'signed in', null],
    ['a user without a phone', { name: '张三', enterprise: acme }, null],
    ['a phone that is an object', { phone: { n: '13800001111' } }, null],
    [
      'objects for the name, the department, the role and the enterprise fields',
      {
        phone: '13800001111',
        name: { zh: '张三' },
        department: ['研发'],
        role: {},
        enterprise: { short: {} },
      },
      { phone: '13800001111', name: '用户1111', department: '', role: 'member', enterprise: blankEnterprise },
    ],
    [
      'an enterprise that is a text and a further field',
      { phone: '13800001111', name: '张三', enterprise: '示例', role: 'tenant_admin', token: 'x' },
      { phone: '13800001111', name: '张三', department: '', role: 'tenant_admin', enterprise: null },
    ],
  ])('reads a stored user with %s field by field, or signs it out', (_case, user, expected) => {
    expect(parseStoredAppState(JSON.stringify({ user, wf })).user).toStrictEqual(expected);
  });

  it('reads stored reviews and chat lines field by field, dropping the items that are no records', () => {
    const state = parseStoredAppState(
      JSON.stringify({
        wf: {
          stageIndex: 1,
          cycle: 1,
          reviews: [
            null,
            { id: 'r1', cycle: '2', stage: { k: 1 }, decision: 'accept', comment: ['x'], time: 5 },
          ],
        },
        chat: [{ id: { v: 1 }, role: 'ai', text: '你好', time: { h: 9 } }, 7],
      }),
    );
    expect(state.wf.reviews).toStrictEqual([
      { id: 'r1', cycle: 1, stage: '', decision: 'accept', comment: '', time: '5' },
    ]);
    expect(state.chat).toStrictEqual([{ id: '', role: 'ai', text: '你好', time: '' }]);
  });

  it('migrates the older flat form', () => {
    const legacy = {
      stageIndex: 3,
      reviews: [
        { stage: 'requirement', decision: 'approved', comment: '', time: 't' },
        { id: 'r2', cycle: 2, decision: 'rejected' },
        { id: 'r3', decision: 'constructor' },
      ],
      chat: [{ id: 'a', role: 'user', text: 'hi', time: '10:00' }],
      user: null,
      extra: 'dropped',
    };
    const state = parseStoredAppState(JSON.stringify(legacy));
    expect(state.wf.stageIndex).toBe(3);
    expect(state.wf.cycle).toBe(1);
    expect(state.wf.reviews[0]).toMatchObject({ cycle: 1, decision: 'accept', stage: 'requirement' });
    expect(state.wf.reviews[0].id).toMatch(/^legacy-0\.\d+/);
    expect(state.wf.reviews[1]).toMatchObject({ id: 'r2', cycle: 2, decision: 'reject' });
    expect(state.wf.reviews[2]).toMatchObject({ id: 'r3', decision: 'constructor' });
    expect(state).not.toHaveProperty('extra');
  });
});

describe('app store', () => {
  it('saves the whole state after every change and resumes from it', () => {
    const { result, unmount } = renderStore();
    expect(stored().chat).toEqual([GREETING]);
    act(() => result.current.login('13800001234', acme, '研发部', '', ''));
    expect(result.current.user).toEqual({
      phone: '13800001234',
      enterprise: acme,
      department: '研发部',
      name: '用户1234',
      role: 'member',
    });
    act(() => result.current.addChat('user', '做一个报销系统'));
    unmount();

    const again = renderStore().result.current;
    expect(again.user?.name).toBe('用户1234');
    expect(again.chat.at(-1)).toMatchObject({ role: 'user', text: '做一个报销系统' });
    expect(again.chat.at(-1)?.id).toMatch(/^m\d+-[a-z0-9]{3}$/);
  });

  it('writes a migrated legacy value back in the current form', () => {
    localStorage.setItem(APP_STATE_KEY, JSON.stringify({ stageIndex: 1, reviews: [] }));
    renderStore();
    expect(stored()).toMatchObject({ wf: { stageIndex: 1, cycle: 1 }, user: null });
  });

  it('answers accepted only for transitions it applied, also for two clicks before a render', () => {
    localStorage.setItem(APP_STATE_KEY, JSON.stringify({ wf: { stageIndex: 5, cycle: 1, reviews: [] } }));
    const { result } = renderStore();
    let first, second;
    act(() => {
      first = result.current.dispatch('ACCEPT', { comment: '好' });
      second = result.current.dispatch('ACCEPT', { comment: '好' });
    });
    expect(first).toEqual({ accepted: true, reason: '🎉 项目全部完工，已交付验收', note: '' });
    expect(second).toEqual({ accepted: false, reason: '项目已完工', note: '' });
    expect(result.current.reviews).toHaveLength(1);
    expect(result.current.isDone).toBe(true);
  });

  it('adds the reject note to the chat in the same change', () => {
    localStorage.setItem(APP_STATE_KEY, JSON.stringify({ wf: { stageIndex: 1, cycle: 1, reviews: [] } }));
    const { result } = renderStore();
    let answer;
    act(() => {
      answer = result.current.dispatch('REJECT', { comment: '补充' });
    });
    expect(answer).toMatchObject({ accepted: true, note: expect.stringContaining('【第 2 轮') });
    expect(result.current.chat.at(-1)).toMatchObject({ role: 'ai', id: expect.stringMatching(/^sys-\d+$/) });
    expect(result.current.cycle).toBe(2);
  });

  it.each<[string, (store: AppStore) => unknown, number]>([
    ['RESET', (store) => store.dispatch('RESET'), 1],
    ['resetWorkflow', (store) => store.resetWorkflow(), 1],
    ['logout', (store) => store.logout(), 1],
    [
      'a rejection, which starts a new cycle of the same project',
      (store) => store.dispatch('REJECT', { comment: '补充' }),
      0,
    ],
    ['moving the stage back', (store) => store.setStageIndex(0), 0],
  ])('counts a new project on %s', (_case, change, project) => {
    localStorage.setItem(APP_STATE_KEY, JSON.stringify({ wf: { stageIndex: 1, cycle: 1, reviews: [] } }));
    const { result } = renderStore();
    expect(result.current.project).toBe(0);
    act(() => void change(result.current));
    expect(result.current.project).toBe(project);
  });

  it('derives maxStageReached from the reviews', () => {
    const reviews = ['requirement', 'solution'].map((stage) => ({
      id: stage,
      cycle: 1,
      stage,
      decision: 'accept',
      comment: '',
      time: '',
    }));
    reviews.push({ id: 't', cycle: 1, stage: 'tasks', decision: 'reject', comment: 'x', time: '' });
    localStorage.setItem(APP_STATE_KEY, JSON.stringify({ wf: { stageIndex: 0, cycle: 2, reviews } }));
    expect(renderStore().result.current.maxStageReached).toBe(4);
  });

  it('moves the stage only backwards, reopening a done workflow', () => {
    localStorage.setItem(APP_STATE_KEY, JSON.stringify({ wf: { stageIndex: 6, cycle: 1, reviews: [] } }));
    const { result } = renderStore();
    act(() => result.current.setStageIndex(7));
    expect(result.current.stageIndex).toBe(6);
    act(() => result.current.setStageIndex(2));
    expect(result.current).toMatchObject({ stageIndex: 2, isDone: false });
  });

  it('signs out with a fresh workflow and removes the working keys even when saving fails', () => {
    const { result } = renderStore();
    act(() => result.current.login('13800001234', acme, '研发部', '李四', 'tenant_admin'));
    act(() => result.current.dispatch('ADVANCE'));
    for (const key of ['kvq_session_id', 'kvq_archive_ref', 'kvq_adopted_sp', 'kvq_token'])
      localStorage.setItem(key, 'v');
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('full');
    });
    act(() => result.current.logout());
    expect(result.current).toMatchObject({ user: null, stageIndex: 0, chat: [GREETING] });
    expect(Object.keys(localStorage).sort()).toEqual(['kvq_token', APP_STATE_KEY]);
  });

  it('reads a sign-in with the reader of a restart: odd fields take their empty values', () => {
    const { result, unmount } = renderStore();
    const oddEnterprise = { ...acme, short: { text: '示例' } } as unknown as Enterprise;
    act(() => result.current.login('13800001234', oddEnterprise, ['研发部'] as unknown as string, '张三'));
    const expected = {
      phone: '13800001234',
      enterprise: { ...acme, short: '' },
      department: '',
      name: '张三',
      role: 'member',
    };
    expect(result.current.user).toStrictEqual(expected);
    unmount();
    expect(renderStore().result.current.user).toStrictEqual(expected);
  });

  it('changes the role only of a signed-in user', () => {
    const { result } = renderStore();
    act(() => result.current.setRole('platform_admin'));
    expect(result.current.user).toBeNull();
    act(() => result.current.login('13800001234', acme, '研发部'));
    act(() => result.current.setRole('platform_admin'));
    expect(result.current.user?.role).toBe('platform_admin');
  });
});
