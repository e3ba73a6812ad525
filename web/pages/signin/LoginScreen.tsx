// Sign-in and registration by SMS code, shown while nobody is signed in.
import { useState, type ReactNode } from 'react';
import { getCurrentUser, postLogin, postRegister, sendSmsCode } from '../../api/auth';
import { errorMessage } from '../../api/conventions';
import { Icons } from '../../kit/Icons';
import { useSingleFlight } from '../../kit/useSingleFlight';
import { useApp } from '../../state/AppStore';
import { EnterprisePicker } from './EnterprisePicker';
import { useResendCountdown } from './LoginCountdown';
import { DEPARTMENTS, codeRequestProblem, digitsOnly, submitProblem, type LoginTab } from './LoginForm';
import type { Enterprise } from '../../state/types';

const CONSOLE_CHANNEL_INFO = '试点通道：验证码已输出到后端终端日志，请联系管理员获取（响应不含验证码）';
const SMS_INFO = '验证码已发送，请查收短信';

function Field({ label, htmlFor, children }: { label: ReactNode; htmlFor?: string; children: ReactNode }) {
  return (
    <div className="auth-field">
      <label className="field-label" htmlFor={htmlFor}>
        {label}
      </label>
      {children}
    </div>
  );
}

const Required = () => <span className="auth-required">*</span>;

export function LoginScreen() {
  const { login } = useApp();
  const [tab, setTab] = useState<LoginTab>('login');
  const [phone, setPhone] = useState('');
  const [code, setCode] = useState('');
  const [codeRequested, setCodeRequested] = useState(false);
  const countdown = useResendCountdown();
  const [enterprise, setEnterprise] = useState<Enterprise | null>(null);
  const [department, setDepartment] = useState<string>(DEPARTMENTS[0]);
  const [name, setName] = useState('');
  const [inviteCode, setInviteCode] = useState('');
  const [error, setError] = useState('');
  const [info, setInfo] = useState('');

  const { run: requestCode } = useSingleFlight(async () => {
    setError('');
    setInfo('');
    const problem = codeRequestProblem(phone);
    if (problem) return setError(problem);
    try {
      const answer = await sendSmsCode(phone);
      setCodeRequested(true);
      countdown.start(answer.resendAfter);
      setInfo(answer.channel === 'console' ? CONSOLE_CHANNEL_INFO : SMS_INFO);
    } catch (failure) {
      setError(errorMessage(failure));
    }
  });

  const { run: submit, busy } = useSingleFlight(async () => {
    setError('');
    const problem = submitProblem({ tab, phone, codeRequested, enterprise, inviteCode });
    if (problem) return setError(problem);
    try {
      const answer =
        tab === 'login'
          ? await postLogin(phone, code)
          : await postRegister(phone, code, enterprise!, department, name, inviteCode);
      const me = await getCurrentUser();
      const { user } = answer;
      login(user.phone, user.enterprise, user.department, user.display_name, me?.role || 'member');
    } catch (failure) {
      setError(errorMessage(failure));
    }
  });

  const switchTab = (next: LoginTab) => {
    setTab(next);
    setError('');
  };

  const registering = tab === 'register';

  return (
    <div className="auth-screen">
      <div className="auth-orb auth-orb--1" />
      <div className="auth-orb auth-orb--2" />
      <div className="auth-orb auth-orb--3" />
      <div className="auth-card glass">
        <div className="auth-brand">
          <Icons.Logo size={34} />
          <div>
            <h1 className="auth-title">
              澄枢 <span className="grad-text">· 协同经营版</span>
            </h1>
            <div className="auth-slogan">需求说清楚，智能体来落地，经验沉淀成组织智慧</div>
          </div>
        </div>

        <div className="auth-tabs" role="tablist">
          {(['login', 'register'] as const).map((key) => (
            <button
              key={key}
              type="button"
              role="tab"
              aria-selected={tab === key}
              className={tab === key ? 'auth-tab on' : 'auth-tab'}
              onClick={() => switchTab(key)}
            >
              {key === 'login' ? '登录' : '注册'}
            </button>
          ))}
        </div>

        <Field label="手机号" htmlFor="auth-phone">
          <div className="auth-input-wrap">
            <Icons.Phone size={16} className="auth-input-icon" />
            <input
              id="auth-phone"
              className="input"
              inputMode="numeric"
              maxLength={11}
              placeholder="请输入手机号"
              value={phone}
              onChange={(event) => {
                setPhone(digitsOnly(event.target.value, 11));
                setError('');
              }}
            />
          </div>
        </Field>

        <Field label="验证码" htmlFor="auth-code">
          <div className="auth-code-row">
            <div className="auth-input-wrap">
              <Icons.Lock size={16} className="auth-input-icon" />
              <input
                id="auth-code"
                className="input"
                inputMode="numeric"
                maxLength={6}
                placeholder="6 位验证码"
                value={code}
                onChange={(event) => {
                  setCode(digitsOnly(event.target.value, 6));
                  setError('');
                }}
                onKeyDown={(event) => event.key === 'Enter' && void submit()}
              />
            </div>
            <button
              type="button"
              className="btn auth-code-btn"
              disabled={countdown.seconds > 0}
              onClick={() => void requestCode()}
            >
              {countdown.seconds > 0 ? `${countdown.seconds}s 后重发` : '获取验证码'}
            </button>
          </div>
        </Field>

        {registering ? (
          <>
            <Field
              label={
                <>
                  所属企业 <Required />
                </>
              }
            >
              <EnterprisePicker
                value={enterprise}
                onChange={(chosen) => {
                  setEnterprise(chosen);
                  setError('');
                }}
              />
            </Field>
            <div className="auth-two-col">
              <Field label="姓名" htmlFor="auth-name">
                <input
                  id="auth-name"
                  className="input"
                  placeholder="您的姓名"
                  value={name}
                  onChange={(event) => setName(event.target.value)}
                />
              </Field>
              <Field label="部门" htmlFor="auth-department">
                <select
                  id="auth-department"
                  className="input"
                  value={department}
                  onChange={(event) => setDepartment(event.target.value)}
                >
                  {DEPARTMENTS.map((option) => (
                    <option key={option}>{option}</option>
                  ))}
                </select>
              </Field>
            </div>
            <Field
              htmlFor="auth-invite"
              label={
                <>
                  企业邀请码 <Required />
                </>
              }
            >
              <input
                id="auth-invite"
                className="input"
                placeholder="向本企业管理员索取"
                autoComplete="off"
                value={inviteCode}
                onChange={(event) => setInviteCode(event.target.value)}
              />
              <div className="auth-hint dim">邀请码用于确认您所属企业，防止跨企业误注册。</div>
            </Field>
          </>
        ) : null}

        {info ? (
          <div className="auth-info" role="status">
            <Icons.Info size={15} />
            <span>{info}</span>
          </div>
        ) : null}
        {error ? (
          <div className="auth-error" role="alert">
            <Icons.Info size={15} />
            <span title={error}>{error}</span>
          </div>
        ) : null}

        <button
          type="button"
          className="btn btn-primary auth-submit"
          disabled={busy}
          onClick={() => void submit()}
        >
          {busy ? (
            <>
              <span className="spinner" />
              {' 正在进入…'}
            </>
          ) : (
            <>
              {registering ? '注册并进入' : '登录'}
              <Icons.Arrow size={16} />
            </>
          )}
        </button>

        <div className="auth-switch dim">
          {registering ? '已有账号？' : '还没有账号？'}
          <button
            type="button"
            className="btn btn-ghost btn-sm auth-link"
            onClick={() => switchTab(registering ? 'login' : 'register')}
          >
            {registering ? '去登录' : '立即注册'}
          </button>
        </div>
      </div>
    </div>
  );
}
