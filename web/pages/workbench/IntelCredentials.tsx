// The card's "我的平台账号" section: which platforms hold a login, and adding or removing one.
import { useState } from 'react';
import { Icons } from '../../frame/Icons';
import { LoadFailedLine } from '../../frame/LoadFailedLine';
import { uniqueKeys } from '../../lib/rowKeys';
import { platformName } from './intelTexts';
import { messageText, nameText } from './shortTexts';
import { useIntelCredentials } from './useIntelCredentials';

/** A platform's name in a badge or an option: a key the table does not know may be any text. */
const shownName = (platform: string): string => nameText(platformName(platform));

export function IntelCredentials() {
  const [open, setOpen] = useState(false);
  const cred = useIntelCredentials();
  const statusKeys = uniqueKeys(cred.statuses.map((status) => status.platform));
  const platformKeys = uniqueKeys(cred.platforms);
  return (
    <div className="intel-cred" data-testid="intel-cred">
      <button type="button" className="intel-cred-toggle" aria-expanded={open} onClick={() => setOpen(!open)}>
        <Icons.Lock size={13} /> 我的平台账号（租户隔离）{open ? ' ▾' : ' ▸'}
      </button>
      {open && (
        <>
          <div className="muted">
            登录态平台需你提供<b>本企业自己的</b>
            账号 Cookie；加密存储、仅本企业可用，绝不共享给其他租户，也不会回显或写入日志。
          </div>
          {cred.statuses.length > 0 && (
            <div className="intel-cred-badges">
              {cred.statuses.map((status, index) => (
                <span
                  key={statusKeys[index]}
                  className={status.configured ? 'badge' : 'badge badge-warn'}
                  title={platformName(status.platform)}
                >
                  {shownName(status.platform)}：{status.configured ? '已配置' : '未配置'}
                  {status.configured && (
                    <button
                      type="button"
                      className="btn btn-ghost btn-sm"
                      style={{ padding: '0 4px' }}
                      title="删除本企业该平台账号"
                      aria-label={`删除${shownName(status.platform)}账号`}
                      onClick={() => void cred.remove(status.platform)}
                    >
                      ×
                    </button>
                  )}
                </span>
              ))}
            </div>
          )}
          <div className="intel-row">
            <select
              className="input"
              aria-label="平台"
              value={cred.chosen}
              onChange={(event) => cred.setChosen(event.target.value)}
            >
              {cred.platforms.length === 0 ? (
                <option value="">暂无支持平台</option>
              ) : (
                cred.platforms.map((platform, index) => (
                  <option key={platformKeys[index]} value={platform}>
                    {shownName(platform)}
                  </option>
                ))
              )}
            </select>
            <input
              className="input intel-input"
              type="password"
              autoComplete="off"
              aria-label="平台 Cookie"
              placeholder="粘贴该平台的 Cookie（仅本企业可见）"
              value={cred.cookie}
              onChange={(event) => cred.setCookie(event.target.value)}
            />
            <button
              type="button"
              className="btn btn-primary btn-sm"
              disabled={!cred.chosen}
              onClick={() => void cred.save()}
            >
              保存账号
            </button>
          </div>
          <LoadFailedLine failed={cred.loadFailed} />
          {cred.message && <div className="intel-msg wrap-any">{messageText(cred.message)}</div>}
        </>
      )}
    </div>
  );
}
