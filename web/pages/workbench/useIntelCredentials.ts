// The enterprise's stored platform logins as the intelligence card shows and edits them.
import { useCallback, useEffect, useState } from 'react';
import {
  deleteCredential,
  listCredentialPlatforms,
  listCredentialStatus,
  setCredential,
  type CredentialStatus,
} from '../../api/credentials';
import { useLatestLoad, useMounted } from '../../kit/useRequestGuards';
import { platformName } from './intelTexts';

const MIN_COOKIE_LENGTH = 10;

export function useIntelCredentials() {
  const [platforms, setPlatforms] = useState<string[]>([]);
  const [statuses, setStatuses] = useState<CredentialStatus[]>([]);
  const [chosen, setChosen] = useState('');
  const [cookie, setCookie] = useState('');
  const [message, setMessage] = useState('');
  const [loadFailed, setLoadFailed] = useState(false);
  const mounted = useMounted();
  const beginLoad = useLatestLoad();

  // Only the latest load shows, and a load that can no longer show has its requests cancelled.
  const load = useCallback(async () => {
    const signal = beginLoad();
    const [supported, status] = await Promise.all([
      listCredentialPlatforms(signal),
      listCredentialStatus(signal),
    ]);
    if (signal.aborted) return;
    setPlatforms(supported.items);
    setStatuses(status.items);
    setLoadFailed(!supported.ok || !status.ok);
    setChosen((current) => current || supported.items[0] || '');
  }, [beginLoad]);

  useEffect(() => void load(), [load]);

  const save = useCallback(async () => {
    const value = cookie.trim();
    if (!chosen || value.length < MIN_COOKIE_LENGTH) {
      setMessage('请先选择平台并粘贴有效的 Cookie');
      return;
    }
    const answer = await setCredential(chosen, value);
    if (!mounted.current) return;
    if (answer.ok) {
      setMessage(`已保存【${platformName(chosen)}】账号（仅本企业可用，已加密隔离）`);
      setCookie('');
      void load();
    } else {
      setMessage(`保存失败：${answer.reason || '未知原因'}`);
    }
  }, [chosen, cookie, load, mounted]);

  const remove = useCallback(
    async (platform: string) => {
      const answer = await deleteCredential(platform);
      if (!mounted.current) return;
      setMessage(
        answer.ok ? `已删除【${platformName(platform)}】账号` : `删除失败：${answer.reason || '未知原因'}`,
      );
      void load();
    },
    [load, mounted],
  );

  return { platforms, statuses, loadFailed, chosen, setChosen, cookie, setCookie, message, save, remove };
}
