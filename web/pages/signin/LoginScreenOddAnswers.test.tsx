// The sign-in screen over the real sign-in endpoints, with answers of odd shapes: what reaches the
// store is read field by field, and an answer without what a sign-in needs says so.
import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { INCOMPLETE_AUTH_ANSWER } from '../../api/auth';
import { fakePlatform, type FakeAnswer } from '../../api/fakePlatform';
import { AppProvider, useApp } from '../../state/AppStore';
import { APP_STATE_KEY } from '../../state/appState';
import { LoginScreen } from './LoginScreen';
import { DISPLAY_LIMIT } from '../../lib/cutText';

function SignedInProbe() {
  const { user } = useApp();
  return user ? <output data-testid="user">{JSON.stringify(user)}</output> : null;
}

/** Asks for a code on the screen while the platform gives these answers in turn. */
async function requestCode(...answers: FakeAnswer[]) {
  fakePlatform(...answers);
  render(
    <AppProvider>
      <LoginScreen />
      <SignedInProbe />
    </AppProvider>,
  );
  fireEvent.change(screen.getByPlaceholderText('请输入手机号'), { target: { value: '13800001234' } });
  await act(async () => fireEvent.click(screen.getByRole('button', { name: '获取验证码' })));
}

/** Signs in on the screen while the platform answers the code request, the sign-in and "me". */
async function signIn(login: FakeAnswer, me: FakeAnswer) {
  await requestCode({ status: 200, body: { resendAfter: 60 } }, login, me);
  fireEvent.change(screen.getByPlaceholderText('6 位验证码'), { target: { value: '123456' } });
  await act(async () => fireEvent.click(screen.getByRole('button', { name: /^登录$/ })));
}

const stored = () => JSON.parse(localStorage.getItem(APP_STATE_KEY) ?? 'null')?.user;

describe('sign-in with odd answers', () => {
  it.each([
    [
      'objects for the name, the department and the enterprise, a role object',
      { display_name: { zh: '张三' }, department: ['研发部'], enterprise: { short: { zh: '澄枢' }, id: 9 } },
      { role: { name: 'admin' } },
      {
        name: '用户1234',
        department: '',
        enterprise: { id: '9', name: '', short: '', industry: '', size: '' },
        role: 'member',
      },
    ],
    [
      'an enterprise that is a text and a known role',
      { display_name: '张三', department: '研发部', enterprise: '澄枢' },
      { role: 'tenant_admin' },
      { name: '张三', department: '研发部', enterprise: null, role: 'tenant_admin' },
    ],
  ])('stores %s as read', async (_case, user, me, expected) => {
    await signIn(
      { status: 200, body: { token: 't-odd', user: { phone: '13800001234', ...user } } },
      { status: 200, body: { user: me } },
    );
    const signedIn = { phone: '13800001234', ...expected };
    expect(JSON.parse(screen.getByTestId('user').textContent!)).toStrictEqual(signedIn);
    expect(stored()).toStrictEqual(signedIn);
  });

  it.each([
    ['a user without a phone', { token: 't', user: { display_name: '张三' } }],
    ['a token that is no text', { token: { t: 1 }, user: { phone: '13800001234' } }],
  ])('says so and signs nobody in for an answer with %s', async (_case, body) => {
    await signIn({ status: 200, body }, { status: 200, body: {} });
    expect(screen.getByRole('alert')).toHaveTextContent(INCOMPLETE_AUTH_ANSWER);
    expect(screen.queryByTestId('user')).toBeNull();
    expect(localStorage.getItem('kvq_token')).toBeNull();
  });

  const long = '错'.repeat(100_000);
  it.each([
    [
      'a code request refused with a long text',
      () => requestCode({ status: 400, body: { error: long } }),
      '错',
    ],
    [
      'a sign-in refused with an error record',
      () => signIn({ status: 401, body: { error: { code: 'E1', detail: long } } }, { status: 200 }),
      '{"code":"E1","detail":"错',
    ],
  ])('keeps the failure line of %s to what is drawn of a text', async (_case, refuse, start) => {
    await refuse();
    const line = screen.getByRole('alert').querySelector('span')!;
    expect(line.textContent).toHaveLength(DISPLAY_LIMIT + 1);
    expect(line.textContent!.startsWith(start)).toBe(true);
    expect(line).toHaveAttribute('title', line.textContent);
  });
});
